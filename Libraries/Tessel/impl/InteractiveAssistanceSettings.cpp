/*
 * Holds the interactive assistance options and moves them between the object, the application
 * memory and a Qt JSON object. Options that stand alone are set through setAndNotify, while the
 * four that depend on each other go through setLinked, which corrects the group before it emits
 * the changed signal. Loading and assigning run through these same setters and so keep the same
 * rules; saving and the JSON export read the fields directly. The application memory is locked
 * anew for each load or save, which fails if the memory is gone.
 */
#include <Tessel/impl/InteractiveAssistanceSettings.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

namespace {

using OptionalBool = IInteractiveAssistanceSettings::OptionalBool;
using Visibility = IInteractiveAssistanceSettings::Visibility;

// Prefix and name together are the stored key: "NumAttempts" becomes
// "App.Document.InteractiveAssistance.NumAttempts". loadFromAppMem and saveToAppMem must pass the
// same name for an option, or its saved value is not found again.
QString appMemKey(const char* name)
{
    return QStringLiteral("App.Document.InteractiveAssistance.") + QLatin1String(name);
}

} // namespace

const std::string InteractiveAssistanceSettings::s_objectTypeID = "InteractiveAssistanceSettings";

InteractiveAssistanceSettings::InteractiveAssistanceSettings(std::shared_ptr<IApplicationMemory> appMem)
    : m_appMem(appMem)
{
}

InteractiveAssistanceSettings::~InteractiveAssistanceSettings() = default;

const std::string& InteractiveAssistanceSettings::objectTypeID() const
{
    return s_objectTypeID;
}

InteractiveAssistanceSettings& InteractiveAssistanceSettings::operator=(const IInteractiveAssistanceSettings& other)
{
    // Kept in a named local so that it lives until the return and spans all the setters; an
    // unnamed temporary would be destroyed at once.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setOpticalAssistance(other.opticalAssistance());
    setImgTargetAreaHighlightingAlwaysVisible(other.imgTargetAreaHighlightingAlwaysVisible());
    setRewardAnimations(other.rewardAnimations());
    setVoiceAssistance(other.voiceAssistance());
    setShowSingleSolutions(other.showSingleSolutions());
    setSortSolutions(other.sortSolutions());
    setAllowDoubleLineSolutionBar(other.allowDoubleLineSolutionBar());
    setShowOnlyValidSolutions(other.showOnlyValidSolutions());
    setMaxNumInvalidSolutions(other.maxNumInvalidSolutions());
    // The linked options come in this order because each setter corrects the group at once. If
    // allowCallTeacher were copied while customizeNumAttempts was still false, it would fall back
    // to appDefault, and a callTeacherAfterAttempt copied before numAttempts could be cut to the
    // old limit.
    setCustomizeNumAttempts(other.customizeNumAttempts());
    setNumAttempts(other.numAttempts());
    setAllowCallTeacher(other.allowCallTeacher());
    setCallTeacherAfterAttempt(other.callTeacherAfterAttempt());
    return *this;
}

// Corrects the group between storing the value and emitting, so listeners see consistent fields.
// The field can therefore end up different from the value passed: enabling allowCallTeacher while
// customizeNumAttempts is false leaves it at appDefault.
template <class T>
void InteractiveAssistanceSettings::setLinked(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    ensureConsistentValues();
    changedSignal().emit();
}

OptionalBool InteractiveAssistanceSettings::opticalAssistance() const
{
    return m_opticalAssistance;
}

// Like the other switches up to showOnlyValidSolutions and the limit for invalid solutions, this
// option affects no other field, so it needs no ensureConsistentValues.
void InteractiveAssistanceSettings::setOpticalAssistance(OptionalBool value)
{
    setAndNotify(m_opticalAssistance, value, changedSignal());
}

OptionalBool InteractiveAssistanceSettings::imgTargetAreaHighlightingAlwaysVisible() const
{
    return m_imgTargetAreaHighlightingAlwaysVisible;
}

void InteractiveAssistanceSettings::setImgTargetAreaHighlightingAlwaysVisible(OptionalBool value)
{
    setAndNotify(m_imgTargetAreaHighlightingAlwaysVisible, value, changedSignal());
}

OptionalBool InteractiveAssistanceSettings::rewardAnimations() const
{
    return m_rewardAnimations;
}

void InteractiveAssistanceSettings::setRewardAnimations(OptionalBool value)
{
    setAndNotify(m_rewardAnimations, value, changedSignal());
}

OptionalBool InteractiveAssistanceSettings::voiceAssistance() const
{
    return m_voiceAssistance;
}

void InteractiveAssistanceSettings::setVoiceAssistance(OptionalBool value)
{
    setAndNotify(m_voiceAssistance, value, changedSignal());
}

OptionalBool InteractiveAssistanceSettings::showSingleSolutions() const
{
    return m_showSingleSolutions;
}

void InteractiveAssistanceSettings::setShowSingleSolutions(OptionalBool value)
{
    setAndNotify(m_showSingleSolutions, value, changedSignal());
}

OptionalBool InteractiveAssistanceSettings::sortSolutions() const
{
    return m_sortSolutions;
}

void InteractiveAssistanceSettings::setSortSolutions(OptionalBool value)
{
    setAndNotify(m_sortSolutions, value, changedSignal());
}

OptionalBool InteractiveAssistanceSettings::allowDoubleLineSolutionBar() const
{
    return m_allowDoubleLineSolutionBar;
}

void InteractiveAssistanceSettings::setAllowDoubleLineSolutionBar(OptionalBool value)
{
    setAndNotify(m_allowDoubleLineSolutionBar, value, changedSignal());
}

OptionalBool InteractiveAssistanceSettings::showOnlyValidSolutions() const
{
    return m_showOnlyValidSolutions;
}

void InteractiveAssistanceSettings::setShowOnlyValidSolutions(OptionalBool value)
{
    setAndNotify(m_showOnlyValidSolutions, value, changedSignal());
}

std::uint32_t InteractiveAssistanceSettings::maxNumInvalidSolutions() const
{
    return m_maxNumInvalidSolutions;
}

void InteractiveAssistanceSettings::setMaxNumInvalidSolutions(std::uint32_t value)
{
    setAndNotify(m_maxNumInvalidSolutions, value, changedSignal());
}

bool InteractiveAssistanceSettings::customizeNumAttempts() const
{
    return m_customizeNumAttempts;
}

// Switching this off resets allowCallTeacher to appDefault, even from disabled, and switching it
// on again does not bring the old choice back. The number of attempts is kept.
void InteractiveAssistanceSettings::setCustomizeNumAttempts(bool value)
{
    setLinked(m_customizeNumAttempts, value);
}

std::uint32_t InteractiveAssistanceSettings::numAttempts() const
{
    return m_numAttempts;
}

// A smaller number can pull callTeacherAfterAttempt down: with calling enabled after attempt 4 of
// 5, setting 3 attempts makes it 2, and going back to 5 leaves it at 2. With 0 or 1 attempts,
// allowCallTeacher returns to appDefault.
void InteractiveAssistanceSettings::setNumAttempts(std::uint32_t value)
{
    setLinked(m_numAttempts, value);
}

OptionalBool InteractiveAssistanceSettings::allowCallTeacher() const
{
    return m_allowCallTeacher;
}

void InteractiveAssistanceSettings::setAllowCallTeacher(OptionalBool value)
{
    setLinked(m_allowCallTeacher, value);
}

std::uint32_t InteractiveAssistanceSettings::callTeacherAfterAttempt() const
{
    return m_callTeacherAfterAttempt;
}

// The upper limit applies while calling is enabled. Otherwise the number is stored as given and
// cut once calling gets enabled: 7 with 3 attempts becomes 2 at that point.
void InteractiveAssistanceSettings::setCallTeacherAfterAttempt(std::uint32_t value)
{
    setLinked(m_callTeacherAfterAttempt, value);
}

// Writes the fields directly, because going through the setters would lead back here through
// setLinked and emit extra signals.
void InteractiveAssistanceSettings::ensureConsistentValues()
{
    // This check must come first: past it, an enabled allowCallTeacher implies at least two
    // attempts, so the subtraction below cannot wrap around and gives at least 1.
    if (!customizeNumAttempts() || numAttempts() < 2)
        m_allowCallTeacher = OptionalBool::appDefault;
    if (allowCallTeacher() == OptionalBool::enabled && callTeacherAfterAttempt() >= numAttempts())
        m_callTeacherAfterAttempt = numAttempts() - 1;
}

// Returns an owning pointer, so the memory stays alive while the caller works with it. The file
// and line in the error point to this method, which is why the caller passes its own name.
std::shared_ptr<IApplicationMemory> InteractiveAssistanceSettings::lockAppMem(const char* function) const
{
    std::shared_ptr<IApplicationMemory> appMem = m_appMem.lock();
    if (!appMem)
        throwAt(__FILE__, std::to_string(__LINE__), function, "Application Memory is not available.");
    return appMem;
}

void InteractiveAssistanceSettings::loadFromAppMem()
{
    // Locked before any setter runs, so a failure here leaves the settings unchanged.
    const std::shared_ptr<IApplicationMemory> appMem = lockAppMem("loadFromAppMem");
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    const auto readSwitch = [&appMem](const char* name) {
        // Used unchanged, like the counts: a value that names no switch is kept and saved back.
        return static_cast<OptionalBool>(appMem->readInt(appMemKey(name), 0));
    };
    const auto readCount = [&appMem](const char* name, int fallback) {
        // Stored as int: the bits come back unchanged.
        return static_cast<std::uint32_t>(appMem->readInt(appMemKey(name), fallback));
    };
    setOpticalAssistance(readSwitch("OpticalAssistance"));
    setImgTargetAreaHighlightingAlwaysVisible(readSwitch("ImgTargetAreaHighlightingAlwaysVisible"));
    setRewardAnimations(readSwitch("RewardAnimations"));
    setVoiceAssistance(readSwitch("VoiceAssistance"));
    setShowSingleSolutions(readSwitch("ShowSingleSolutions"));
    setSortSolutions(readSwitch("SortSolutions"));
    setAllowDoubleLineSolutionBar(readSwitch("AllowDoubleLineSolutionBar"));
    setShowOnlyValidSolutions(readSwitch("ShowOnlyValidSolutions"));
    // The fallbacks 4, false, 3 and 2 from here on repeat the field initialisers in the header and
    // have to change with them.
    setMaxNumInvalidSolutions(readCount("MaxNumInvalidSolutions", 4));
    // callTeacherAfterAttempt is read last, so corrections made along the way against the previous
    // values are overwritten by the stored ones. Stored values that conflict are still corrected:
    // 2 customised attempts with calling enabled after attempt 2 load as 1.
    setCustomizeNumAttempts(appMem->readBool(appMemKey("CustomizeNumAttempts"), false));
    setNumAttempts(readCount("NumAttempts", 3));
    setAllowCallTeacher(readSwitch("AllowCallTeacher"));
    setCallTeacherAfterAttempt(readCount("CallTeacherAfterAttempt", 2));
}

void InteractiveAssistanceSettings::saveToAppMem()
{
    const std::shared_ptr<IApplicationMemory> appMem = lockAppMem("saveToAppMem");
    const auto writeSwitch = [&appMem](const char* name, OptionalBool value) {
        appMem->writeInt(appMemKey(name), static_cast<int>(value));
    };
    // A count above the range of int is stored as a negative number and converted back on loading:
    // 4294967295 is written as -1 and reads as 4294967295 again.
    const auto writeCount = [&appMem](const char* name, std::uint32_t value) {
        appMem->writeInt(appMemKey(name), static_cast<int>(value));
    };
    writeSwitch("OpticalAssistance", m_opticalAssistance);
    writeSwitch("ImgTargetAreaHighlightingAlwaysVisible", m_imgTargetAreaHighlightingAlwaysVisible);
    writeSwitch("RewardAnimations", m_rewardAnimations);
    writeSwitch("VoiceAssistance", m_voiceAssistance);
    writeSwitch("ShowSingleSolutions", m_showSingleSolutions);
    writeSwitch("SortSolutions", m_sortSolutions);
    writeSwitch("AllowDoubleLineSolutionBar", m_allowDoubleLineSolutionBar);
    writeSwitch("ShowOnlyValidSolutions", m_showOnlyValidSolutions);
    writeCount("MaxNumInvalidSolutions", m_maxNumInvalidSolutions);
    appMem->writeBool(appMemKey("CustomizeNumAttempts"), m_customizeNumAttempts);
    writeCount("NumAttempts", m_numAttempts);
    writeSwitch("AllowCallTeacher", m_allowCallTeacher);
    writeCount("CallTeacherAfterAttempt", m_callTeacherAfterAttempt);
}

// The keys are not all named like the properties: maxNumInvalidSolutions is written as
// "maxInvalidSolutionsCount" and numAttempts as "maxAttempts". The three counts appear only when
// the option that governs them is set accordingly.
QJsonObject InteractiveAssistanceSettings::toJSON() const
{
    QJsonObject object;
    addJsonProperty(object, QStringLiteral("opticalAssistance"), m_opticalAssistance, Visibility::none);
    addJsonProperty(object, QStringLiteral("imgTargetAreaHighlightingAlwaysVisible"),
                    m_imgTargetAreaHighlightingAlwaysVisible, Visibility::none);
    addJsonProperty(object, QStringLiteral("rewardAnimations"), m_rewardAnimations, Visibility::none);
    addJsonProperty(object, QStringLiteral("voiceAssistance"), m_voiceAssistance, Visibility::none);
    addJsonProperty(object, QStringLiteral("showSingleSolutions"), m_showSingleSolutions, Visibility::none);
    addJsonProperty(object, QStringLiteral("sortSolutions"), m_sortSolutions, Visibility::none);
    addJsonProperty(object, QStringLiteral("allowDoubleLineSolutionBar"), m_allowDoubleLineSolutionBar,
                    Visibility::none);
    addJsonProperty(object, QStringLiteral("showOnlyValidSolutions"), m_showOnlyValidSolutions, Visibility::none);
    if (m_showOnlyValidSolutions == OptionalBool::disabled)
        addJsonProperty(object, QStringLiteral("maxInvalidSolutionsCount"), qint64(m_maxNumInvalidSolutions),
                        Visibility::hidden);
    if (m_customizeNumAttempts)
        addJsonProperty(object, QStringLiteral("maxAttempts"), qint64(m_numAttempts), Visibility::none);
    addJsonProperty(object, QStringLiteral("allowCallTeacher"), m_allowCallTeacher, Visibility::none);
    if (m_allowCallTeacher == OptionalBool::enabled)
        addJsonProperty(object, QStringLiteral("callTeacherAfterAttempt"), qint64(m_callTeacherAfterAttempt),
                        Visibility::none);
    return object;
}

// Leaving the key out tells appDefault apart from an explicit false: an enabled switch gets
// "value" true, a disabled one "value" false.
void InteractiveAssistanceSettings::addJsonProperty(QJsonObject& object, const QString& key, OptionalBool value,
                                                    Visibility mark) const
{
    if (value == OptionalBool::appDefault)
        return;
    QJsonObject inner;
    inner.insert(QStringLiteral("value"), value == OptionalBool::enabled);
    if (mark != Visibility::none)
        inner.insert(QStringLiteral("hidden"), static_cast<int>(mark));
    object.insert(key, inner);
}

// Numbers have no appDefault state, so this overload writes the key unconditionally and the caller
// decides beforehand. With qint64 the whole unsigned 32-bit range stays positive.
void InteractiveAssistanceSettings::addJsonProperty(QJsonObject& object, const QString& key, qint64 value,
                                                    Visibility mark) const
{
    QJsonObject inner;
    inner.insert(QStringLiteral("value"), value);
    if (mark != Visibility::none)
        inner.insert(QStringLiteral("hidden"), static_cast<int>(mark));
    object.insert(key, inner);
}

// Null and the object itself are ignored, without a change or a signal.
void InteractiveAssistanceSettings::applySettings(const IInteractiveAssistanceSettings* other)
{
    if (!other || other == this)
        return;
    *this = *other;
}

// Compares with a freshly constructed object, so a changed field initialiser is picked up here
// without further edits. The constructor reads nothing from the memory, so stored values play no
// part.
bool InteractiveAssistanceSettings::isDefault() const
{
    const InteractiveAssistanceSettings defaults(m_appMem.lock());
    return *this == static_cast<const serialization::ISerializationObject&>(defaults);
}

} // namespace JXV::worksheet::model

/*
 * Holds two content references, an original and a fallback, and the base content resolved from
 * them, along with the variant chosen for switches of that content. The path, the used variants
 * and the fallback file name are the persistent part, saved through serialization properties whose
 * lambdas call back into this object. References, resolved content and switch lists are runtime
 * state without a property here. Changes to the base content go out on a signal separate from the
 * general change signal.
 */
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/IContentWrapper.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <Core/Signals/Signal.h>
#include <Core/AbstractChangedSignaler.h>

#include <nod/nod.hpp>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace JXV::worksheet::model {

// Always owned by a shared pointer. Without a live content-reference factory, the operations that
// must make a reference store only what they can (the path text) and make none. "usedVariantIDs" is
// written sorted by switch id, so the same wrapper always writes the same text.
class JXV_TESSEL_EXPORT ContentWrapper : public virtual IContentWrapper,
                                         public AbstractChangedSignaler,
                                         public serialization::AbstractSerializationPropContainer,
                                         public content::AbstractContentRefProvider,
                                         public std::enable_shared_from_this<ContentWrapper>
{
public:
    static const std::string s_objectTypeID;

    ContentWrapper();
    ContentWrapper(std::shared_ptr<content::IContentRefFactory> factory, std::shared_ptr<content::IContentRef> original,
                   std::shared_ptr<content::IContentRef> fallback);
    // The serialization properties capture this in their lambdas, so a memberwise copy would read
    // and write the source object. Values are carried over by assignment instead.
    ContentWrapper(const ContentWrapper&) = delete;
    // Without this overload, assigning one wrapper to another would pick the implicitly deleted
    // copy assignment. The cast selects the interface overload below; leaving it out would make
    // the operator call itself without end.
    ContentWrapper& operator=(const ContentWrapper& other) { return *this = static_cast<const IContentWrapper&>(other); }
    ~ContentWrapper() override;

    const std::string& objectTypeID() const override;

    ContentWrapper& operator=(const IContentWrapper& other) override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;

    std::string contentPath() const override;
    void setContentPath(const std::string& path) override;
    // Returned by reference, so a caller that needs the values beyond the wrapper's life or across
    // a change must copy the map.
    const VariantMap& usedVariantIDs() const override;
    void setUsedVariantIDs(const VariantMap& variants) override;
    std::string fallbackFileName() const override;
    void setFallbackFileName(const std::string& name) override;
    void setContentRefFactory(std::shared_ptr<content::IContentRefFactory> factory) override;
    void setContent(std::shared_ptr<content::IContent> content) override;
    std::shared_ptr<content::IContentRef> originalContentRef() const override;
    void setOriginalContentRef(std::shared_ptr<content::IContentRef> reference) override;
    void setOriginalContent(std::shared_ptr<content::IContent> content) override;
    void setOriginalContent(const QString& path) override;
    bool isReferencingUserContent() const override;
    std::shared_ptr<content::IContentRef> fallbackContentRef() const override;
    void setFallbackContentRef(std::shared_ptr<content::IContentRef> reference) override;
    std::shared_ptr<content::IBasicContent> baseContent() const override;
    // A plain nod::connection does not disconnect when it is destroyed. A caller whose slot
    // captures something shorter-lived than the wrapper should keep the result in a
    // nod::scoped_connection.
    nod::connection
    connectBaseContentChanged(const std::function<void(std::shared_ptr<content::IBasicContent>)>& slot) const override;
    std::size_t variantSwitchCount() const override;
    std::shared_ptr<content::IVariantContent> variantSwitch(const std::string& switchID) const override;
    std::string variantSwitchID(std::size_t index) const override;
    const std::vector<std::string>& variantSwitchIDs() const override;
    std::vector<std::string> variantIDs(std::size_t index) const override;
    std::vector<std::string> variantIDs(const std::string& switchID) const override;
    void setVariant(const std::string& variantID, std::size_t index) override;
    void setVariant(const std::string& variantID, const std::string& switchID) override;
    void setVariants(const std::vector<std::string>& variantIDs) override;
    std::string usedVariantID(const std::string& switchID) const override;
    void setVariantData(const std::vector<std::string>& switchIDs, const std::vector<std::string>& variantIDs) override;

    content::ContentRefList contentRefs() const override;
    // Throws std::bad_weak_ptr when the wrapper is not owned by a shared pointer.
    content::ContentWrapperList contentWrappers() const override;

    // Resolves the base content through the variant chain of the reference in use.
    void update();
    void refreshContentPathFromRefs();
    void setBaseContent(std::shared_ptr<content::IBasicContent> content);
    std::shared_ptr<content::IContent> topLevelContent() const;
    std::size_t variantSwitchNo(const std::string& switchID) const;

private:
    content::ContentRefList referencesInUse() const;
    std::shared_ptr<content::IContentRef> referenceFromPath(const std::string& path) const;
    void onOriginalAvailabilityChanged(bool available);
    // The used variants in byte order of their switch ids, as they are written.
    std::map<std::string, std::string> sortedVariants() const;
    void setSortedVariants(const std::map<std::string, std::string>& variants);

    // Held through a pointer so that the const connect method can still add a slot: constness of
    // the wrapper does not extend to the signal it points to.
    std::shared_ptr<Signals::Signal<std::shared_ptr<content::IBasicContent>>> m_baseContentChangedSignal;
    // Weak, so the wrapper does not keep the factory alive. It has to be locked for use, and an
    // expired factory is a normal state.
    std::weak_ptr<content::IContentRefFactory> m_factory;
    std::shared_ptr<content::IContentRef> m_original;
    // Scoped connections end with the wrapper, so a handler bound to this cannot run afterwards.
    // They are declared after m_original and therefore destroyed before that reference is
    // released; keep this order.
    nod::scoped_connection m_originalAvailabilityConnection;
    nod::scoped_connection m_originalChangeConnection;
    std::shared_ptr<content::IContentRef> m_fallback;
    nod::scoped_connection m_fallbackChangeConnection;
    // Weak, so the content may go away while the wrapper lives, and locking it may yield null.
    std::weak_ptr<content::IBasicContent> m_baseContent;
    // Gives the switches a fixed order, which access by index needs and the unordered map below
    // cannot supply.
    std::vector<std::string> m_variantSwitchIDs;
    std::unordered_map<std::string, std::vector<std::string>> m_variantIDsPerSwitch;

    std::string m_contentPath;
    // Saving reads the field directly, while loading goes through setContentPath, so a loaded path
    // takes the same route as one set by a caller.
    serialization::SerializationProperty<std::string> m_contentPathProperty{
        this, "contentPath", [this] { return m_contentPath; }, [this](const std::string& path) { setContentPath(path); }};
    VariantMap m_usedVariantIDs;
    // The stored form is a sorted std::map rather than VariantMap, so both lambdas convert.
    // Switches "b" and "a" are written as "a", then "b", whatever order they were set in.
    serialization::SerializationProperty<std::map<std::string, std::string>> m_usedVariantIDsProperty{
        this, "usedVariantIDs", [this] { return sortedVariants(); },
        [this](const std::map<std::string, std::string>& variants) { setSortedVariants(variants); }};
    std::string m_fallbackFileName;
    // Both directions go through the public accessors, so a rule added to the setter also applies
    // to loaded documents.
    serialization::SerializationProperty<std::string> m_fallbackFileNameProperty{
        this, "fallbackFileName", [this] { return fallbackFileName(); },
        [this](const std::string& name) { setFallbackFileName(name); }};
};

} // namespace JXV::worksheet::model

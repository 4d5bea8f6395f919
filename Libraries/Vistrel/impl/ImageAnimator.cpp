/*
 * Shows the frames of an animation in a label one after another, taking them from a ready list or
 * decoding them from a file. A showNextFrame() call that finds a frame displays it, starts the
 * single-shot timer with that frame's delay and decodes one frame more. The timeout calls it
 * again, so playback is a chain that ends when a call returns early. m_frames and m_delays grow in
 * step and share one index.
 */
#include <Vistrel/impl/ImageAnimator.h>

#include <Core/BaseException.h>

#include <QPixmap>

#include <algorithm>
#include <exception>

namespace JXV::uibase {

ImageAnimator::ImageAnimator(QPointer<QLabel> label, const std::vector<QImage>& frames,
                             const std::vector<int>& delays, int plays)
    : m_label(std::move(label)), m_plays(plays)
{
    // Only frames that hold a picture, each with a delay, so a short list cannot be read past its end.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].isNull())
            continue;
        m_frames.push_back(frames[i]);
        // Delays are looked up by the source index, so dropped frames do not shift them: pictures
        // A, null, B with delays 100, 50 give A 100 and B 0.
        m_delays.push_back(i < delays.size() ? std::max(0, delays[i]) : 0);
    }
    m_readerDone = true;
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        try {
            showNextFrame();
        } catch (const std::exception& error) {
            JXV_WARN(std::string("The animation stopped: ") + error.what());
        }
    });
}

ImageAnimator::ImageAnimator(QPointer<QLabel> label, const QString& fileName, std::size_t framesAtOnce,
                             double pixelRatio)
    : ImageAnimator(std::move(label), std::vector<QImage>(), std::vector<int>(), -1)
{
    m_pixelRatio = pixelRatio;
    m_reader.setFileName(fileName);
    m_readerDone = false;
    const QSize declared = m_reader.size();
    if (!m_reader.canRead() || declared.width() > maximumSide || declared.height() > maximumSide) {
        if (declared.width() > maximumSide || declared.height() > maximumSide)
            JXV_WARN("The animation " + fileName.toStdString() + " is too large to play.");
        m_readerDone = true;
        m_plays = 0;
        return;
    }
    const int loops = m_reader.loopCount();
    // loopCount() counts the repeats after the first run: 0 gives one play, 2 gives three, and -1,
    // endless, stays -1.
    m_plays = loops >= 0 ? loops + 1 : -1;
    for (std::size_t i = 0; i < framesAtOnce; ++i)
        readNextFrame();
}

bool ImageAnimator::canReadMore()
{
    if (m_readerDone || m_reader.fileName().isEmpty() || !m_reader.canRead()) {
        m_readerDone = true;
        return false;
    }
    return true;
}

void ImageAnimator::readNextFrame()
{
    if (!canReadMore())
        return;
    QImage frame = m_reader.read();
    // A frame that does not decode ends the file: a broken file never loops on it.
    if (frame.isNull()) {
        m_readerDone = true;
        return;
    }
    frame.setDevicePixelRatio(m_pixelRatio);
    m_frames.push_back(std::move(frame));
    m_delays.push_back(std::max(0, m_reader.nextImageDelay()));
    // Readers that step on their own by reading answer false here; canRead() tells the end.
    m_reader.jumpToNextImage();
}

void ImageAnimator::showNextFrame()
{
    // Returning here leaves the timer unarmed, so after a timeout while inactive setActive(true)
    // alone does not resume playback; showNextFrame() has to be called again.
    if (!m_label || m_active == 0)
        return;
    while (static_cast<std::size_t>(m_nextFrame) >= m_frames.size()) {
        if (canReadMore()) {
            const std::size_t before = m_frames.size();
            readNextFrame();
            if (m_frames.size() > before)
                continue;
        }
        // With two plays of three frames, m_nextFrame reaches 3, m_playsDone becomes 1 and the
        // index goes back to 0; the next time it becomes 2 and the last frame stays on the label.
        if (m_plays >= 0) {
            ++m_playsDone;
            if (m_playsDone >= m_plays)
                return;
        }
        m_nextFrame = 0;
        if (m_frames.empty())
            return;
    }
    const auto index = static_cast<std::size_t>(m_nextFrame);
    m_label->setPixmap(QPixmap::fromImage(m_frames[index]));
    m_timer.start(m_delays[index]);
    ++m_nextFrame;
    readNextFrame();
}

} // namespace JXV::uibase

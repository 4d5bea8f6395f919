#pragma once

#include <Vistrel/VistrelExport.h>

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstddef>
#include <vector>

namespace JXV::uibase {

// Plays an animated picture into a label, decoding frames one ahead of the one shown and keeping
// them for later runs. Runs only while active.
class JXV_VISTREL_EXPORT ImageAnimator : public QObject
{
public:
    // Pictures declaring more pixels than this across or down are not played.
    static constexpr int maximumSide = 4096;

    ImageAnimator(QPointer<QLabel> label, const std::vector<QImage>& frames, const std::vector<int>& delays,
                  int plays);
    ImageAnimator(QPointer<QLabel> label, const QString& fileName, std::size_t framesAtOnce, double pixelRatio);

    void showNextFrame();
    void readNextFrame();

    bool isActive() const { return m_active != 0; }
    void setActive(bool active) { m_active = active ? 1 : 0; }
    void stop() { m_timer.stop(); }

    int plays() const { return m_plays; }
    int playsDone() const { return m_playsDone; }
    int nextFrame() const { return m_nextFrame; }
    std::size_t decodedFrames() const { return m_frames.size(); }
    const QTimer& timer() const { return m_timer; }

private:
    bool canReadMore();

    double m_pixelRatio = 1.0;
    QImageReader m_reader;
    bool m_readerDone = false;
    QPointer<QLabel> m_label;
    std::vector<QImage> m_frames;
    std::vector<int> m_delays;
    QTimer m_timer;
    int m_plays = -1;
    int m_playsDone = 0;
    int m_nextFrame = 0;
    int m_active = 0;
};

} // namespace JXV::uibase

/*
 * Supplies the desktop's cameras and speech recognizer through one exported function. Each make
 * call builds a new object that the caller owns, while the backend itself is a single shared
 * instance.
 */
#include "capture/MediaModule.h"
#include "capture/media/MicrophoneAudioSource.h"
#include "capture/media/PocketSphinxRecognizer.h"
#include "capture/media/QtCaptureDevice.h"
#include "capture/media/StillImageCaptureDevice.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace {
// The desktop's camera and microphone through Qt Multimedia, speech on pocketsphinx.
class DesktopMediaBackend final : public MediaBackend
{
public:
    std::unique_ptr<CaptureDevice> makeCamera() override { return std::make_unique<QtCaptureDevice>(); }
    std::unique_ptr<CaptureDevice> makeStillCamera(const QImage &picture) override
    {
        return std::make_unique<StillImageCaptureDevice>(picture);
    }
    std::unique_ptr<SpeechRecognizer> makeRecognizer() override
    {
        // The lambda runs only when the recognizer first needs sound, so building a recognizer
        // opens no microphone.
        return std::make_unique<PocketSphinxRecognizer>(
            SpeechModel::installedUsEnglish(), [] { return std::make_unique<MicrophoneAudioSource>(); });
    }
    MicrophoneAccess::Status microphoneStatus() const override
    {
        // No permission is asked for here: having no audio input at all counts as denied.
        return QMediaDevices::audioInputs().isEmpty() ? MicrophoneAccess::Status::denied
                                                      : MicrophoneAccess::Status::granted;
    }
};
} // namespace

extern "C" Q_DECL_EXPORT MediaBackend *brivoMediaBackend()
{
    // Built on the first call and kept until the program ends; callers must not delete it.
    static DesktopMediaBackend backend;
    return &backend;
}

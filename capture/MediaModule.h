#pragma once

#include "capture/SpeechRecognizer.h"

#include <QString>

#include <memory>

class CaptureDevice;
class QImage;

// What the camera and dictation need of Qt Multimedia, ZXing and pocketsphinx, made by the
// module Brivo.Media. That module is a library of its own, loaded the first time the camera
// or the microphone is wanted, so a start that shows neither maps none of those libraries.
class MediaBackend
{
public:
    virtual ~MediaBackend() = default;

    // The machine's camera.
    virtual std::unique_ptr<CaptureDevice> makeCamera() = 0;
    // A camera that films one still picture.
    virtual std::unique_ptr<CaptureDevice> makeStillCamera(const QImage &picture) = 0;
    // Speech to text on the installed model, listening to the default microphone.
    virtual std::unique_ptr<SpeechRecognizer> makeRecognizer() = 0;
    // Whether an audio input exists to record from.
    virtual MicrophoneAccess::Status microphoneStatus() const = 0;
};

// The one function the library exports; it returns the library's own backend, which lives
// as long as the process.
extern "C" {
using BrivoMediaBackendFunction = MediaBackend *(*)();
}
#define BRIVO_MEDIA_BACKEND_SYMBOL "brivoMediaBackend"

namespace MediaModule {
// The folder holding Brivo/Media (a QML import path): next to the installed program, else
// in the build tree; empty when neither holds the module.
QString importPath();
// The module's backing library inside importPath(); empty when there is none.
QString libraryPath();
// The backend, the library loaded on the first call; null when it cannot be loaded, which
// one log line explains (the camera then finds no device and dictation is unavailable).
MediaBackend *backend();
} // namespace MediaModule

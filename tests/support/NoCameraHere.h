#pragma once

#include "platform/CameraPermission.h"

// A machine without a camera, whatever this one has: the camera sheet shows why and offers
// a photo instead. Hand one to the context's capture services before the window is built.
class NoCameraHere : public CameraPermission
{
protected:
    bool deviceAvailable() const override { return false; }
};

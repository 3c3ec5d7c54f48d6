/*
 * Gives the abstract camera its destructor, which has nothing of its own to release.
 */
#include "capture/media/CaptureDevice.h"

CaptureDevice::~CaptureDevice() = default;

import Brivo.Media

// The camera sheet. Its page comes from Brivo.Media, the camera, barcode and speech module
// that is loaded when this file is first built, not at start; the presenter's properties
// (the hand-off among them) are those of the page.
CameraView {}

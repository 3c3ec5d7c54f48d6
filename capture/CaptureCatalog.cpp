/*
 * Supplies the fixed texts and image names of the capture views through stateless lookups. The
 * tips are chosen by practice, while titles, icons and the missing-camera message are chosen by a
 * camera mode that arrives as a plain int and is cast to CameraOption.
 */
#include "capture/CaptureCatalog.h"

#include "capture/CameraOpenStatusViewModel.h"

QString CaptureCatalog::title(ScanningPractice practice)
{
    // A two-way choice, here and in the image and tips lookups: whatever is not food gets the
    // label variant, so a third practice would silently show label advice.
    return practice == ScanningPractice::food ? QStringLiteral("Best scanning practices")
                                              : QStringLiteral("Best practice for the food label");
}

QString CaptureCatalog::doImage(ScanningPractice practice)
{
    return practice == ScanningPractice::food ? QStringLiteral("ScanExampleGoodImage")
                                              : QStringLiteral("ScanLabelExampleGoodImage");
}

QString CaptureCatalog::dontImage(ScanningPractice practice)
{
    return practice == ScanningPractice::food ? QStringLiteral("ScanExampleBadImage")
                                              : QStringLiteral("ScanLabelExampleBadImage");
}

QStringList CaptureCatalog::tips(ScanningPractice practice)
{
    // A computer's camera stands still while the food or the label is held up to it, so
    // the advice on a still picture names both.
    if (practice == ScanningPractice::food)
        return { QStringLiteral("Keep the food inside the scan lines"),
            QStringLiteral("Keep the camera and the food still so the image is not blurry"),
            QStringLiteral("Don't take the picture at obscure angles") };
    return { QStringLiteral("Make sure to get the entire food label in frame"),
        QStringLiteral("Keep the camera and the label still so the image is not blurry"),
        QStringLiteral("Ensure the label\u2019s text is legible") };
}

QString CaptureCatalog::optionTitle(int cameraOption)
{
    // The cast accepts numbers outside the enumeration; 4, for instance, matches no case and falls
    // through to the empty string at the end.
    switch (CameraOption(cameraOption)) {
    case CameraOption::scan:
        return QStringLiteral("Scan Food");
    case CameraOption::barcode:
        return QStringLiteral("Barcode");
    case CameraOption::label:
        return QStringLiteral("Food label");
    case CameraOption::gallery:
        return QStringLiteral("Gallery");
    }
    return {};
}

QString CaptureCatalog::optionIcon(int cameraOption)
{
    switch (CameraOption(cameraOption)) {
    case CameraOption::scan:
        return QStringLiteral("AppleScanIcon");
    case CameraOption::barcode:
        return QStringLiteral("BarcodeIcon");
    case CameraOption::label:
        return QStringLiteral("FoodLabelIcon");
    case CameraOption::gallery:
        return QStringLiteral("GalleryIcon");
    }
    return {};
}

// The header returns the mode numbers as bare literals and does not include the enumeration.
// Reordering CameraOption therefore stops the build here, instead of letting QML's barcode (1)
// select another mode.
static_assert(int(CameraOption::scan) == 0 && int(CameraOption::barcode) == 1 && int(CameraOption::label) == 2
    && int(CameraOption::gallery) == 3);

QString CaptureCatalog::noCameraText(int cameraOption)
{
    // The default wording serves scan, gallery and unknown numbers alike; only 1 and 2 replace it,
    // so 1 reads "In order to scan a barcode, connect a camera...".
    QString what = QStringLiteral("your food");
    if (CameraOption(cameraOption) == CameraOption::barcode)
        what = QStringLiteral("a barcode");
    else if (CameraOption(cameraOption) == CameraOption::label)
        what = QStringLiteral("a food label");
    return QStringLiteral(
        "In order to scan %1, connect a camera your user account can use, then start Brivo again")
        .arg(what);
}

// Drawing the shared meal card into its 800 x 1500 bitmap and encoding it as PNG, against
// drawing an empty Qt Quick item of the same size and encoding it the same way, in the
// same run and window. Prints both medians and their ratio (goal: at most 3).
//
// Usage: bench_sharecard [runs]          (default 20; 1 with BRIVO_BENCH_QUICK=1)
#include "bench/BenchMode.h"
#include "engagement/ShareSheetViewModel.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

double medianMs(QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

// One grab of item at the card's bitmap size and its PNG encoding, in milliseconds.
double grabAndEncode(QQuickItem *item, qsizetype *bytes)
{
    QElapsedTimer timer;
    timer.start();
    const QSharedPointer<QQuickItemGrabResult> result = item->grabToImage(QSize(800, 1500));
    if (!result)
        return -1;
    QEventLoop loop;
    bool done = false;
    QObject::connect(result.data(), &QQuickItemGrabResult::ready, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!done)
        return -1;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    result->image().save(&buffer, "PNG");
    *bytes = png.size();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchSupport::scaled(20);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Brivo.Engagement
        Item {
            width: 820; height: 760
            property alias card: card
            property alias empty: empty
            ShareSheetViewModel {
                id: vm
                preview: ({ name: "Salmon bowl with rice", calories: 540, carbs: 40, protein: 35,
                            fat: 18, quantity: 2, healthScore: 8 })
            }
            Rectangle {
                id: card
                width: 400; height: 750; color: "white"
                MealCard { x: 16; width: 368; anchors.verticalCenter: parent.verticalCenter
                           model: vm; photoHeight: 350 }
            }
            Item { id: empty; x: 410; width: 400; height: 750 }
        })",
        QUrl());
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(820, 760);
    qobject_cast<QQuickItem *>(root.get())->setParentItem(window.contentItem());
    window.show();
    auto *card = root->property("card").value<QQuickItem *>();
    auto *empty = root->property("empty").value<QQuickItem *>();

    qsizetype cardBytes = 0, emptyBytes = 0;
    // Warm-up: images, fonts and the scene graph's first frame.
    grabAndEncode(card, &cardBytes);
    grabAndEncode(empty, &emptyBytes);
    QList<double> cardTimes, emptyTimes;
    for (int i = 0; i < runs; ++i) {
        cardTimes.append(grabAndEncode(card, &cardBytes));
        emptyTimes.append(grabAndEncode(empty, &emptyBytes));
    }
    if (std::any_of(cardTimes.begin(), cardTimes.end(), [](double t) { return t < 0; })) {
        std::fprintf(stderr, "the card could not be drawn\n");
        return 1;
    }
    const double c = medianMs(cardTimes), e = medianMs(emptyTimes);
    std::printf("meal card 800x1500 drawn + PNG: %.2f ms (%lld bytes)\n", c, (long long)cardBytes);
    std::printf("empty item 800x1500 drawn + PNG: %.2f ms (%lld bytes)\n", e, (long long)emptyBytes);
    std::printf("ratio %.2f (goal <= 3)\n", c / e);
    return 0;
}

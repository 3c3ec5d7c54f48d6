#pragma once

#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

class AnalyticsClient;
class AppContext;
class Clock;
class DailyLogsViewModel;
class DayTurnWatch;
class AnalysisHeard;
class PendingLogsViewModel;
class Haptics;
class HealthStore;
class PersistenceController;
class RemoteConfigClient;
class Scheduler;
class UrlOpener;
class CameraOpenStatusViewModel;
class RouteTable;
struct PageEnvironment;
class FoodAnalysisQueue;
class Preferences;
struct SavedFood;
struct CalorieDaySources;

// The logic of the main view: its selected tab, navigation path and selected day, the
// hand-off of camera results and meal descriptions to the analysis queue (dated on the
// selected day), the saved-food callbacks, the new-version alert and the calorie check.
class MainViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(PathModel *pathModel READ pathModel CONSTANT)
    Q_PROPERTY(SelectedDayModel *selectedDay READ selectedDay CONSTANT)
    Q_PROPERTY(bool showingUpdateAlert READ showingUpdateAlert WRITE setShowingUpdateAlert NOTIFY
            showingUpdateAlertChanged)
    Q_PROPERTY(QString barcodeData READ barcodeDataText WRITE setBarcodeDataText NOTIFY cameraResultChanged)
    Q_PROPERTY(bool scanLabel READ scanLabel WRITE setScanLabel NOTIFY cameraResultChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY cameraResultChanged)
    // The composition root the view model takes its collaborators from.
    Q_PROPERTY(AppContext *context READ context WRITE setContext NOTIFY contextChanged)

public:
    // What the main view works with; the context fills it, a test hands in its own.
    struct Dependencies
    {
        FoodAnalysisQueue *queue = nullptr;
        CameraOpenStatusViewModel *camera = nullptr;
        Scheduler *scheduler = nullptr;
        Haptics *haptics = nullptr;
        Preferences *preferences = nullptr;
        PersistenceController *store = nullptr;
        HealthStore *health = nullptr;
        UrlOpener *urlOpener = nullptr;
        RemoteConfigClient *remoteConfig = nullptr;
        AnalyticsClient *analytics = nullptr;
        const Clock *clock = nullptr;
        // The selected day's log: a page that corrects an entry hides it there.
        DailyLogsViewModel *dailyLogs = nullptr;
        // Tells when the local date changes: the selected day follows it.
        DayTurnWatch *dayWatch = nullptr;
        // The analyses in flight: their start and end are said to a screen reader.
        PendingLogsViewModel *pendingLogs = nullptr;
    };

    // Made by the main view, which then sets its context.
    explicit MainViewModel(QObject *parent = nullptr);
    explicit MainViewModel(const Dependencies &dependencies, QObject *parent = nullptr);
    ~MainViewModel() override;

    AppContext *context() const { return m_context; }
    void setContext(AppContext *context);

    // The page a route value opens: {component, properties, vibrates}; empty for a value
    // no feature added a page for.
    Q_INVOKABLE QVariantMap page(const QVariant &route);
    // The same, for C++ callers and tests that bring their own table and environment.
    static QVariantMap page(const RouteTable &table, const QVariant &route, const PageEnvironment &env);

    int tab() const { return m_tab; }
    void setTab(int tab);
    PathModel *pathModel() { return &m_path; }
    SelectedDayModel *selectedDay() { return &m_selectedDay; }
    bool showingUpdateAlert() const { return m_showingUpdateAlert; }
    void setShowingUpdateAlert(bool showing);

    // What the camera page hands back.
    void setImage(const std::optional<QImage> &image);
    Q_INVOKABLE void setImage(const QImage &image) { setImage(std::optional<QImage>(image)); }
    bool hasImage() const { return m_image.has_value(); }
    QString barcodeDataText() const { return m_barcodeData.value_or(QString()); }
    // An empty text means no barcode was read.
    void setBarcodeDataText(const QString &barcode);
    void setBarcodeData(const std::optional<QString> &barcode);
    bool scanLabel() const { return m_scanLabel; }
    void setScanLabel(bool scanLabel);

    // The camera page came on screen: clears the previous result.
    Q_INVOKABLE void cameraAppeared();
    // The camera sheet closed: resets the camera mode and queues the photo, if any.
    Q_INVOKABLE void cameraDismissed();
    // The submit action of the meal-description page.
    Q_INVOKABLE void submitDescription(const QString &text);

    // The saved-food list's callbacks: log again on the selected day, or open for editing.
    void savedFoodSelected(const SavedFood &savedFood);
    void editSavedFood(const SavedFood &savedFood);
    Q_INVOKABLE void savedFoodSelected(const QVariant &savedFood);
    Q_INVOKABLE void editSavedFood(const QVariant &savedFood);

    // A page was pushed: ties what it reports to the app (a correction's food leaves the
    // day's list at once).
    Q_INVOKABLE void pagePushed(QObject *page);

    // The light tap of a page pushed with vibrate-on-appear.
    Q_INVOKABLE void vibrateOnAppear();

    // Once per main view: the forced-update check and the analytics profile copy.
    Q_INVOKABLE void firstAppear();
    // The new-version alert's "Update": the app's page in the store (setting "appStoreId").
    // False when nothing could be opened (no store page configured, or no browser took it).
    Q_INVOKABLE bool openAppStorePage();
    // Each time the main view comes on screen.
    Q_INVOKABLE void checkCalorieGoal();
    void checkCalorieGoal(const CalorieDaySources &sources);

    static constexpr int nilFoodDelayMs = 700;

    // What a screen reader is told when the date turns while the app runs: the new today
    // ("Today is now Wednesday 13 May"), and the day still shown when the user had picked
    // another (selectedOffset, from the new today).
    static QString newDayNotice(const QDate &today, int selectedOffset);

signals:
    void contextChanged();
    void tabChanged();
    void showingUpdateAlertChanged();
    void cameraResultChanged();

private:
    void setDependencies(const Dependencies &dependencies);
    void sayNewDay(const QDate &from, const QDate &to);
    void followCamera();
    void showDescriptionPage(bool shown);

    AppContext *m_context = nullptr;

    Dependencies m_deps;
    PathModel m_path;
    SelectedDayModel m_selectedDay;
    std::unique_ptr<AnalysisHeard> m_analysisHeard;
    int m_tab = 0;
    bool m_showingUpdateAlert = false;
    std::optional<QImage> m_image;
    std::optional<QString> m_barcodeData;
    bool m_scanLabel = false;
};

#pragma once

#include "engagement/ShareTargets.h"

#include <QImage>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <vector>

// The meal on a shared card, as the food page fills it (one serving's values and the
// number of servings).
struct FoodPreview
{
    QString name;
    std::optional<QString> image;
    int calories = 0;
    int carbs = 0;
    int protein = 0;
    int fat = 0;
    double quantity = 1;
    std::optional<int> healthScore;

    // From the map the food page announces; absent or null entries read as absent.
    static FoodPreview fromMap(const QVariantMap &map);
};

// The share sheet's logic: the card's texts, the targets usable here (and those that are
// not, with why), and the share step: a card bitmap goes to a target, and only a share
// that worked is reported and closes the sheet.
class ShareSheetViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap preview READ previewMap WRITE setPreview NOTIFY previewChanged)
    Q_PROPERTY(ShareDesktop *desktop READ desktop WRITE setDesktop NOTIFY desktopChanged)
    Q_PROPERTY(QString name READ name NOTIFY previewChanged)
    Q_PROPERTY(QUrl photoUrl READ photoUrl NOTIFY previewChanged)
    Q_PROPERTY(int calories READ calories NOTIFY previewChanged)
    Q_PROPERTY(int carbs READ carbs NOTIFY previewChanged)
    Q_PROPERTY(int protein READ protein NOTIFY previewChanged)
    Q_PROPERTY(int fat READ fat NOTIFY previewChanged)
    // "x" and the servings when they are not exactly one; empty otherwise.
    Q_PROPERTY(QString servingsText READ servingsText NOTIFY previewChanged)
    Q_PROPERTY(bool hasHealthScore READ hasHealthScore NOTIFY previewChanged)
    Q_PROPERTY(int healthScore READ healthScore NOTIFY previewChanged)
    // The usable targets in order: maps of id, name and icon.
    Q_PROPERTY(QVariantList platforms READ platforms NOTIFY platformsChanged)
    // The targets left out here, each with its reason.
    Q_PROPERTY(QStringList unavailable READ unavailable NOTIFY platformsChanged)
    // The last share's line for the user (an error, or where the card went).
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // A drawn card waits for the user to choose the file it is saved to.
    Q_PROPERTY(bool choosingFile READ choosingFile NOTIFY choosingFileChanged)

public:
    // The shared bitmap's size: the 400 by 750 point card drawn at scale 2.
    enum CardSize { CardWidth = 800, CardHeight = 1500 };
    Q_ENUM(CardSize)

    explicit ShareSheetViewModel(QObject *parent = nullptr);
    ~ShareSheetViewModel() override;

    QVariantMap previewMap() const { return m_previewMap; }
    void setPreview(const QVariantMap &preview);
    const FoodPreview &preview() const { return m_preview; }
    ShareDesktop *desktop() const { return m_desktop; }
    void setDesktop(ShareDesktop *desktop);

    QString name() const { return m_preview.name; }
    QUrl photoUrl() const;
    int calories() const { return m_preview.calories; }
    int carbs() const { return m_preview.carbs; }
    int protein() const { return m_preview.protein; }
    int fat() const { return m_preview.fat; }
    QString servingsText() const;
    bool hasHealthScore() const { return m_preview.healthScore.has_value(); }
    int healthScore() const { return m_preview.healthScore.value_or(0); }
    QVariantList platforms() const;
    QStringList unavailable() const { return m_unavailable; }
    QString message() const { return m_message; }
    bool choosingFile() const { return !m_pendingTarget.isEmpty(); }

    // Asks the desktop again which targets work; each time the sheet is shown.
    Q_INVOKABLE void loadPlatforms();
    // Hands the drawn card to the target with that id. A card that was not drawn at the
    // full size, or a target that failed, shares nothing, keeps the sheet open and says
    // why; a share that worked sends "food_shared" and asks to close the sheet. A target
    // that saves to a file the user chooses first asks for it (fileRequested) and shares
    // nothing yet.
    Q_INVOKABLE bool share(const QString &platformId, const QImage &card);
    // The file chosen for the waiting card; the share then goes on as above.
    Q_INVOKABLE bool saveTo(const QUrl &file);
    // The choice of a file was given up: nothing is shared and the sheet stays.
    Q_INVOKABLE void cancelSave();
    // The drawing of the card failed before anything could be shared.
    Q_INVOKABLE void renderFailed();

signals:
    void previewChanged();
    void desktopChanged();
    void platformsChanged();
    void messageChanged();
    void choosingFileChanged();
    // Ask the user for a file, offering suggestedName in folder.
    void fileRequested(const QString &suggestedName, const QUrl &folder);
    void shared(const QString &platformId, const QString &message);
    void closeRequested();

private:
    void setMessage(const QString &message);
    ShareablePlatform *target(const QString &platformId) const;
    bool finish(ShareablePlatform &target, const ShareOutcome &outcome);
    void clearPending();

    QVariantMap m_previewMap;
    FoodPreview m_preview;
    ShareDesktop *m_desktop = nullptr;
    std::vector<std::unique_ptr<ShareablePlatform>> m_platforms;
    QStringList m_unavailable;
    QString m_message;
    QString m_pendingTarget;
    QImage m_pendingCard;
};

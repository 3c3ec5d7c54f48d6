#include <QtTest>

#include "backend/ErrorResponse.h"
#include "backend/PendingListModels.h"

#include <QAbstractItemModelTester>

namespace {

PendingFoodItem foodItem(const QString &text)
{
    PendingFoodItem item;
    item.id = QUuid::createUuid();
    item.type = PendingFoodItemType::text(text);
    item.state = FoodAnalysisState::loading();
    return item;
}

PendingExerciseItem exerciseItem(const QString &text)
{
    PendingExerciseItem item;
    item.id = QUuid::createUuid();
    item.text = text;
    item.state = PendingExerciseState::loading();
    return item;
}

using Roles = QList<int>;

Roles rolesOf(const QList<QVariant> &dataChanged)
{
    return dataChanged.at(2).value<Roles>();
}

} // namespace

// The pending card lists as views see them: rows kept consistent (checked by the model
// tester), and each change announcing only the roles it touched.
class TestPendingListModels : public QObject
{
    Q_OBJECT

    // The same checks on both lists; Item builds an item from its text.
    template<class Model, class Item>
    void changesAnnounceTheirRoles(
        Item (*make)(const QString &), const std::function<void(Model &, int)> &fail)
    {
        Model model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy count(&model, &Model::countChanged);
        const Item older = make(QStringLiteral("older"));
        model.prepend(older);
        model.prepend(make(QStringLiteral("newer")));
        QCOMPARE(count.size(), 2);
        QCOMPARE(model.rowCount(), 2);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // A progress tick: only the progress role of its own row.
        model.setProgress(1, 12);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1));
        QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1));
        QCOMPARE(rolesOf(changed.first()), Roles { Model::ProgressRole });
        QCOMPARE(model.data(model.index(1), Model::ProgressRole), QVariant(12));
        // The same value again is no change.
        model.setProgress(1, 12);
        QCOMPARE(changed.size(), 1);

        // A new message on a loading card: only the message role.
        model.setMessage(0, QStringLiteral("Analyzing..."));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(rolesOf(changed.last()), Roles { Model::MessageRole });
        QCOMPARE(model.data(model.index(0), Model::MessageRole), QVariant(QStringLiteral("Analyzing...")));

        // A failure changes the card as a whole.
        fail(model, 1);
        QCOMPARE(changed.size(), 3);
        QVERIFY(rolesOf(changed.last()).isEmpty());
        QCOMPARE(model.data(model.index(1), Model::LoadingRole), QVariant(false));
        QCOMPARE(
            model.data(model.index(1), Model::ErrorTitleRole), QVariant(QStringLiteral("Connection failed")));

        // A message reaching a card that is no longer loading makes it loading again,
        // which is more than its message.
        model.setMessage(1, QStringLiteral("Again"));
        QVERIFY(rolesOf(changed.last()).isEmpty());
        QCOMPARE(model.data(model.index(1), Model::LoadingRole), QVariant(true));

        // A restart puts the card back to the start of its progress.
        model.setProgress(1, 100);
        model.restart(1);
        QVERIFY(rolesOf(changed.last()).isEmpty());
        QCOMPARE(model.data(model.index(1), Model::ProgressRole), QVariant(0));
        QCOMPARE(model.data(model.index(1), Model::MessageRole), QVariant(QString()));

        model.removeAt(0);
        model.removeAt(5); // out of range: nothing
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(count.size(), 3);
        QCOMPARE(model.items().first().id, older.id);
    }

private slots:
    void foodRows()
    {
        changesAnnounceTheirRoles<PendingFoodsModel>(&foodItem, [](PendingFoodsModel &model, int row) {
            model.update(row, [](PendingFoodItem &item) {
                item.state = FoodAnalysisState::error(
                    std::make_shared<ErrorResponse<AnalysisError>>(ErrorResponse<AnalysisError>::network()));
            });
        });
    }

    void exerciseRows()
    {
        changesAnnounceTheirRoles<PendingExercisesModel>(
            &exerciseItem, [](PendingExercisesModel &model, int row) {
                model.update(row, [](PendingExerciseItem &item) {
                    item.state = PendingExerciseState::error(std::make_shared<ErrorResponse<ExerciseError>>(
                        ErrorResponse<ExerciseError>::network()));
                });
            });
    }

    void loadingLookupSkipsFailedCards()
    {
        PendingFoodsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const PendingFoodItem item = foodItem(QStringLiteral("soup"));
        model.prepend(item);
        QCOMPARE(model.indexOfLoading(item.id), 0);
        model.update(0, [](PendingFoodItem &food) {
            food.state = FoodAnalysisState::error(
                std::make_shared<ErrorResponse<AnalysisError>>(ErrorResponse<AnalysisError>::network()));
        });
        QCOMPARE(model.indexOfLoading(item.id), -1);
        QCOMPARE(model.indexOf(item.id), 0);
    }
};

QTEST_GUILESS_MAIN(TestPendingListModels)
#include "tst_pendinglistmodels.moc"

/*
 * Turns the analysis queue's signals and row insertions into short sentences and hands them to the
 * path model. The constructor makes the connections; each handler builds its text with a static
 * function and passes it to say(). The connections are kept so that the destructor can cut them.
 */
#include "app/AnalysisHeard.h"

#include "backend/PendingLogsViewModel.h"
#include "model/Exercise.h"
#include "model/Food.h"
#include "ui/PathModel.h"

AnalysisHeard::AnalysisHeard(PendingLogsViewModel &queue, PathModel &path, QObject *parent)
    : QObject(parent)
    , m_path(&path)
{
    // A card queued in analysis (not one restored failed) starts it.
    const auto startedIn = [this](QAbstractItemModel *model, bool food) {
        return connect(model, &QAbstractItemModel::rowsInserted, this,
            [this, model, food](const QModelIndex &parent, int first, int last) {
                // The role is looked up by name because the handler serves both the food and the
                // exercise model; -1 stands for a model without it.
                const int loading = model->roleNames().key("loading", -1);
                for (int row = first; row <= last; ++row) {
                    // One insertion is spoken once: if rows 2 to 4 arrive and 3 and 4 are loading,
                    // row 3 speaks and the loop ends.
                    if (model->index(row, 0, parent).data(loading).toBool()) {
                        say(started(food));
                        return;
                    }
                }
            });
    };
    m_connections = {
        startedIn(queue.pendingFoodsModel(), true),
        startedIn(queue.pendingExercisesModel(), false),
        connect(
            &queue, &PendingLogsViewModel::foodLogged, this, [this](const Food &food) { say(logged(food)); }),
        connect(&queue, &PendingLogsViewModel::exerciseLogged, this,
            [this](const Exercise &exercise) { say(logged(exercise)); }),
        connect(&queue, &PendingLogsViewModel::analysisFailed, this,
            [this](const QString &title, const QString &message) { say(failed(title, message)); }),
    };
}

AnalysisHeard::~AnalysisHeard()
{
    // Cut here because QObject's own destructor would do it only after m_path is gone.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
}

void AnalysisHeard::say(const QString &text)
{
    // The QPointer turns null when the path model is destroyed; the text is then dropped.
    if (m_path)
        m_path->say(text);
}

QString AnalysisHeard::started(bool food)
{
    // The card's own name while it is analysed.
    return food ? QStringLiteral("Analysing food") : QStringLiteral("Analysing workout");
}

QString AnalysisHeard::logged(const Food &food)
{
    // A blank name falls back to a general word: "  " with 150 calories reads "Food logged, 150
    // calories".
    const QString name = food.name.trimmed().isEmpty() ? QStringLiteral("Food") : food.name.trimmed();
    return QStringLiteral("%1 logged, %2 calories").arg(name).arg(food.totalCalories());
}

QString AnalysisHeard::logged(const Exercise &exercise)
{
    const QString name
        = exercise.nameText().trimmed().isEmpty() ? QStringLiteral("Workout") : exercise.nameText().trimmed();
    return QStringLiteral("%1 logged, %2 calories burned").arg(name).arg(exercise.calories());
}

QString AnalysisHeard::failed(const QString &title, const QString &message)
{
    // What the failed card reads.
    return message.isEmpty() ? title : title + QStringLiteral(". ") + message;
}

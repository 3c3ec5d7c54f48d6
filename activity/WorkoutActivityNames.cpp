#include "activity/WorkoutActivityNames.h"

#include <QHash>

#include <array>

namespace {

// Rows 1 to 84 in order; the activity's name split into words, with "and" in lower case.
constexpr std::array<const char *, 84> kNames {
    "American Football", // 1 americanFootball
    "Archery", // 2 archery
    "Australian Football", // 3 australianFootball
    "Badminton", // 4 badminton
    "Baseball", // 5 baseball
    "Basketball", // 6 basketball
    "Bowling", // 7 bowling
    "Boxing", // 8 boxing
    "Climbing", // 9 climbing
    "Cricket", // 10 cricket
    "Cross Training", // 11 crossTraining
    "Curling", // 12 curling
    "Cycling", // 13 cycling
    "Dance", // 14 dance
    "Dance Inspired Training", // 15 danceInspiredTraining
    "Elliptical", // 16 elliptical
    "Equestrian Sports", // 17 equestrianSports
    "Fencing", // 18 fencing
    "Fishing", // 19 fishing
    "Functional Strength Training", // 20 functionalStrengthTraining
    "Golf", // 21 golf
    "Gymnastics", // 22 gymnastics
    "Handball", // 23 handball
    "Hiking", // 24 hiking
    "Hockey", // 25 hockey
    "Hunting", // 26 hunting
    "Lacrosse", // 27 lacrosse
    "Martial Arts", // 28 martialArts
    "Mind and Body", // 29 mindAndBody
    "Mixed Metabolic Cardio Training", // 30 mixedMetabolicCardioTraining
    "Paddle Sports", // 31 paddleSports
    "Play", // 32 play
    "Preparation and Recovery", // 33 preparationAndRecovery
    "Racquetball", // 34 racquetball
    "Rowing", // 35 rowing
    "Rugby", // 36 rugby
    "Running", // 37 running
    "Sailing", // 38 sailing
    "Skating Sports", // 39 skatingSports
    "Snow Sports", // 40 snowSports
    "Soccer", // 41 soccer
    "Softball", // 42 softball
    "Squash", // 43 squash
    "Stair Climbing", // 44 stairClimbing
    "Surfing Sports", // 45 surfingSports
    "Swimming", // 46 swimming
    "Table Tennis", // 47 tableTennis
    "Tennis", // 48 tennis
    "Track and Field", // 49 trackAndField
    "Traditional Strength Training", // 50 traditionalStrengthTraining
    "Volleyball", // 51 volleyball
    "Walking", // 52 walking
    "Water Fitness", // 53 waterFitness
    "Water Polo", // 54 waterPolo
    "Water Sports", // 55 waterSports
    "Wrestling", // 56 wrestling
    "Yoga", // 57 yoga
    "Barre", // 58 barre
    "Core Training", // 59 coreTraining
    "Cross Country Skiing", // 60 crossCountrySkiing
    "Downhill Skiing", // 61 downhillSkiing
    "Flexibility", // 62 flexibility
    "High Intensity Interval Training", // 63 highIntensityIntervalTraining
    "Jump Rope", // 64 jumpRope
    "Kickboxing", // 65 kickboxing
    "Pilates", // 66 pilates
    "Snowboarding", // 67 snowboarding
    "Stairs", // 68 stairs
    "Step Training", // 69 stepTraining
    "Wheelchair Walk Pace", // 70 wheelchairWalkPace
    "Wheelchair Run Pace", // 71 wheelchairRunPace
    "Tai Chi", // 72 taiChi
    "Mixed Cardio", // 73 mixedCardio
    "Hand Cycling", // 74 handCycling
    "Disc Sports", // 75 discSports
    "Fitness Gaming", // 76 fitnessGaming
    "Cardio Dance", // 77 cardioDance
    "Social Dance", // 78 socialDance
    "Pickleball", // 79 pickleball
    "Cooldown", // 80 cooldown
    nullptr, // 81: no activity of its own
    "Swim Bike Run", // 82 swimBikeRun
    "Transition", // 83 transition
    "Underwater Diving", // 84 underwaterDiving
};

// The same activities' identifiers, as a store file may name them.
constexpr std::array<const char *, 84> kIdentifiers {
    "americanFootball",
    "archery",
    "australianFootball",
    "badminton",
    "baseball",
    "basketball",
    "bowling",
    "boxing",
    "climbing",
    "cricket",
    "crossTraining",
    "curling",
    "cycling",
    "dance",
    "danceInspiredTraining",
    "elliptical",
    "equestrianSports",
    "fencing",
    "fishing",
    "functionalStrengthTraining",
    "golf",
    "gymnastics",
    "handball",
    "hiking",
    "hockey",
    "hunting",
    "lacrosse",
    "martialArts",
    "mindAndBody",
    "mixedMetabolicCardioTraining",
    "paddleSports",
    "play",
    "preparationAndRecovery",
    "racquetball",
    "rowing",
    "rugby",
    "running",
    "sailing",
    "skatingSports",
    "snowSports",
    "soccer",
    "softball",
    "squash",
    "stairClimbing",
    "surfingSports",
    "swimming",
    "tableTennis",
    "tennis",
    "trackAndField",
    "traditionalStrengthTraining",
    "volleyball",
    "walking",
    "waterFitness",
    "waterPolo",
    "waterSports",
    "wrestling",
    "yoga",
    "barre",
    "coreTraining",
    "crossCountrySkiing",
    "downhillSkiing",
    "flexibility",
    "highIntensityIntervalTraining",
    "jumpRope",
    "kickboxing",
    "pilates",
    "snowboarding",
    "stairs",
    "stepTraining",
    "wheelchairWalkPace",
    "wheelchairRunPace",
    "taiChi",
    "mixedCardio",
    "handCycling",
    "discSports",
    "fitnessGaming",
    "cardioDance",
    "socialDance",
    "pickleball",
    "cooldown",
    nullptr,
    "swimBikeRun",
    "transition",
    "underwaterDiving",
};

const QString kDefault = QStringLiteral("Exercise");

} // namespace

namespace WorkoutActivityNames {

QString name(qint64 activityType)
{
    if (activityType < 1 || activityType > qint64(kNames.size()) || !kNames[activityType - 1])
        return kDefault;
    return QString::fromLatin1(kNames[activityType - 1]);
}

std::optional<qint64> activityCode(const QString &activityType)
{
    bool ok = false;
    const qint64 number = activityType.toLongLong(&ok);
    if (ok)
        return number;
    static const QHash<QString, qint64> codes = [] {
        QHash<QString, qint64> table;
        for (qsizetype i = 0; i < qsizetype(kIdentifiers.size()); ++i)
            if (kIdentifiers[i])
                table.insert(QString::fromLatin1(kIdentifiers[i]), i + 1);
        table.insert(QStringLiteral("other"), 3000);
        return table;
    }();
    const auto it = codes.constFind(activityType);
    if (it == codes.constEnd())
        return std::nullopt;
    return *it;
}

QString nameOf(const QString &activityType)
{
    const std::optional<qint64> code = activityCode(activityType);
    return code ? name(*code) : kDefault;
}

} // namespace WorkoutActivityNames

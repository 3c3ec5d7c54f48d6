#pragma once

#include "backend/AnalysisResponse.h"
#include "model/FoodIngredient.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

struct Food;

// How an analysis answer becomes a food: the one mapping a newly analysed food and a
// corrected one share.

// Puts the answer's figures on food: name, carbs, protein, fats, alcohol share, calories
// per serving, servings, health rating and ingredients.
void applyAnalysis(Food &food, const AnalysisResponse &answer);

// A food logged from an answer: an original, not bookmarked; with a photo, the photo
// file is named after the food's id.
Food analysedFood(const AnalysisResponse &answer, const QUuid &id, const QDateTime &date, bool withPhoto);

// The food a successful correction leaves: the answer's figures on the logged food's
// identity, date, photo, barcode and bookmark links.
Food correctedFood(const Food &existing, const AnalysisResponse &answer);

// The answer's ingredients as stored rows: fresh ids, isAdded true when left out; an
// answer without ingredients gives an empty list.
QList<FoodIngredient> foodIngredients(const AnalysisResponse &answer);

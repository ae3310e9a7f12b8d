#pragma once

#include "pricememory/ProductFeatures.h"

// How alike two products' words are, from 0 to 1, whatever their order. A word matches its equal or
// a word it abbreviates ("ESF" and "ESFEROGRAFICA": the shorter, of three letters or more, starts
// the longer); a measure matches only its equal. Half the score is how much of the shorter text the
// longer one holds (a price list's short line against a bid's long description), half how much the
// two share of all they say, so that extra words still cost something.
double textSimilarity(const ProductFeatures& a, const ProductFeatures& b);

// The share a similar candidate needs to be offered.
inline constexpr double kMinimumSimilarity = 0.5;

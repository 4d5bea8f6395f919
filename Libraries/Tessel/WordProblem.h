// The settings of a word problem that are written by name.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

// The settings of a word problem that are written by name. Every table's first row is its fallback
// both ways: a value outside it is written with the first name, and anything that is no name (another
// letter case, a number) reads as the first value.
namespace JXV::worksheet::model::WordProblem {

// The three visibility enums number their values separately: HideSection is 2 here, 4 in
// CalculationVisibility and 3 in AnswerVisibility. Casting a number from one to another changes
// its meaning.
enum class QuestionVisibility : std::int32_t
{
    ShowAll = 0,
    HideQuestionText = 1,
    HideSection = 2
};

// The fallback shows content rather than hiding it: "hideSection" reads as HideSection, but
// "HideSection" reads as ShowAll. Putting another row first would change what unreadable settings
// turn into.
JXV_SERIALIZATION_ENUM(QuestionVisibility, {{QuestionVisibility::ShowAll, "showAll"},
                                            {QuestionVisibility::HideQuestionText, "hideQuestionText"},
                                            {QuestionVisibility::HideSection, "hideSection"}})

enum class CalculationVisibility : std::int32_t
{
    ShowAll = 0,
    HideSolutionValues = 1,
    HideAllValues = 2,
    HideCompleteText = 3,
    HideSection = 4
};

// The strings are the stored form, so renaming one makes documents that hold the old name read as
// ShowAll.
JXV_SERIALIZATION_ENUM(CalculationVisibility, {{CalculationVisibility::ShowAll, "showAll"},
                                               {CalculationVisibility::HideSolutionValues, "hideSolutionValues"},
                                               {CalculationVisibility::HideAllValues, "hideAllValues"},
                                               {CalculationVisibility::HideCompleteText, "hideCompleteText"},
                                               {CalculationVisibility::HideSection, "hideSection"}})

enum class AnswerVisibility : std::int32_t
{
    ShowAll = 0,
    HideSolutionValues = 1,
    HideAnswerText = 2,
    HideSection = 3
};

// "hideSolutionValues" and "hideSection" also occur in the calculation table, but each table maps
// them to its own enum, where HideSection is 3 here and 4 there.
JXV_SERIALIZATION_ENUM(AnswerVisibility, {{AnswerVisibility::ShowAll, "showAll"},
                                          {AnswerVisibility::HideSolutionValues, "hideSolutionValues"},
                                          {AnswerVisibility::HideAnswerText, "hideAnswerText"},
                                          {AnswerVisibility::HideSection, "hideSection"}})

// Also the language of a word problem item's labels.
enum class Language : std::int32_t
{
    Undefined = 0,
    German = 1,
    English = 2
};

// With Undefined first, an unreadable language stays recognisable as such and does not turn into
// German or English.
JXV_SERIALIZATION_ENUM(Language, {{Language::Undefined, "undefined"},
                                  {Language::German, "german"},
                                  {Language::English, "english"}})

enum class MathCategory : std::int32_t
{
    Undefined = 0,
    Simple = 1,
    Complex = 2,
    NumberPuzzle = 3,
    MoneySaving = 4,
    MoneyPurchasing = 5,
    MoneyConversion = 6,
    MoneyCosts = 7,
    TimeSpan = 8,
    TimeConversion = 9,
    TimeMoment = 10,
    TimeCatchQuestion = 11
};

// A new category needs a row here as well as an enumerator. Without the row it is written as
// "undefined" and comes back as Undefined, so the choice is lost on a save and reload.
JXV_SERIALIZATION_ENUM(MathCategory, {{MathCategory::Undefined, "undefined"},
                                      {MathCategory::Simple, "simple"},
                                      {MathCategory::Complex, "complex"},
                                      {MathCategory::NumberPuzzle, "numberPuzzle"},
                                      {MathCategory::MoneySaving, "moneySaving"},
                                      {MathCategory::MoneyPurchasing, "moneyPurchasing"},
                                      {MathCategory::MoneyConversion, "moneyConversion"},
                                      {MathCategory::MoneyCosts, "moneyCosts"},
                                      {MathCategory::TimeSpan, "timeSpan"},
                                      {MathCategory::TimeConversion, "timeConversion"},
                                      {MathCategory::TimeMoment, "timeMoment"},
                                      {MathCategory::TimeCatchQuestion, "timeCatchQuestion"}})

enum class NumInputVariables : std::int32_t
{
    OnlyTwo = 0,
    MoreThanTwo = 1
};

// This enum has no Undefined value: an unreadable name gives OnlyTwo, which callers cannot tell
// from a stored "onlyTwo".
JXV_SERIALIZATION_ENUM(NumInputVariables, {{NumInputVariables::OnlyTwo, "onlyTwo"},
                                           {NumInputVariables::MoreThanTwo, "moreThanTwo"}})

enum class NumberType : std::int32_t
{
    Undefined = 0,
    Natural = 1,
    Real = 2
};

// Unlike NumInputVariables, an unreadable name here stays distinct from both real choices:
// "Natural" with a capital reads as Undefined, not as Natural.
JXV_SERIALIZATION_ENUM(NumberType, {{NumberType::Undefined, "undefined"},
                                    {NumberType::Natural, "natural"},
                                    {NumberType::Real, "real"}})

} // namespace JXV::worksheet::model::WordProblem

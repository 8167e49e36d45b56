#pragma once

#include <QStringList>

// The languages the form's language list offers, the only ones a book's
// Language is given by the program itself.
inline const QStringList LanguageChoices{
    "Arabic",   "Bengali",  "Bulgarian", "Chinese",    "Czech",    "Danish",     "Dutch",     "English",
    "Estonian", "Finnish",  "French",    "German",     "Greek",    "Hindi",      "Hungarian", "Irish",
    "Italian",  "Japanese", "Korean",    "Lahnda",     "Latvian",  "Lithuanian", "Malay",     "Maltese",
    "Marathi",  "Persian",  "Polish",    "Portuguese", "Romanian", "Russian",    "Slovak",    "Slovene",
    "Spanish",  "Swedish",  "Tamil",     "Telugu",     "Turkish",  "Urdu",       "Vietnamese"};

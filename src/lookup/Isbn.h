#pragma once

#include <QString>
#include <optional>

// The ISBN-13 of an ISBN as a person types or pastes it, or as a barcode
// scanner sends it: hyphens and blanks allowed, an ISBN-10 (its check
// character may be X) or an ISBN-13 of the 978 or 979 prefix, and after
// the 13 digits of a scanned barcode a 2- or 5-digit price add-on, which is
// dropped. Nothing when the text is no ISBN or its check digit is wrong, so
// that no request is ever made for a mistyped one.
std::optional<QString> Isbn13Of(const QString& typed);

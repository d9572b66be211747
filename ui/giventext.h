// What a field holds for an optional input: its text without blanks around it, none if empty.
#pragma once

#include <optional>
#include <string>

class QLineEdit;

std::optional<std::string> givenText(const QLineEdit *field);

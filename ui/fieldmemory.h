// What the tool windows' fields held when they closed, by window and field, kept by the form
// for the session, so that a window opened again shows what was typed into it.
#pragma once

#include <QString>

#include <initializer_list>
#include <map>
#include <utility>

class QLineEdit;

using FieldMemory = std::map<QString, QString>;

// Each field takes what the memory kept under its window and name, where it kept anything, and
// keeps what is typed into it from then on.
void keepFields(FieldMemory &memory, const QString &window,
                std::initializer_list<std::pair<const char *, QLineEdit *>> fields);

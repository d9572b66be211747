// A math-error sink that keeps the texts it was told, in order.
#pragma once

#include "runtime/mathlibrary.h"

#include <QStringList>

class RecordingSink : public MathErrorSink
{
public:
    void mathError(const MathError &error) override { texts << QString::fromStdString(error.text()); }
    QStringList texts;
};

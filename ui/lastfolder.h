// Where the next file dialog opens: the folder of the last file the user chose, the home folder
// at first.
#pragma once

#include <QString>

class LastFolder
{
public:
    // The suggested name in that folder.
    QString suggest(const QString &name) const;
    QString folder() const;
    // The folder of a chosen file; an empty path (a cancel) changes nothing.
    void remember(const QString &chosen);

private:
    QString folder_;
};

// Whether a test may make a mount namespace of its own with a tmpfs in it (unshare -rm): a
// chroot or a container without user namespaces may not, and its tests skip with the reason.
#pragma once

#include <QProcess>

inline bool mountNamespaceHere()
{
    QProcess probe;
    probe.start("unshare", {"-rm", "sh", "-c", "mount -t tmpfs tmpfs /mnt"});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

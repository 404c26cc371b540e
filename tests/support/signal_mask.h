#pragma once
// Whether a process has a handler of its own for a signal (its SigCgt mask):
// sent before that, a signal meets its default action.
#include <QFile>
#include <QString>
#include <sys/types.h>

namespace alvo {

inline bool Catches(pid_t pid, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool ok = false;
    const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
    return ok && (mask & (1ULL << (signal - 1))) != 0;
  }
  return false;
}

}  // namespace alvo

// One Qt application for a test binary, on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/application.h"

namespace {

QtMessageHandler g_standard = nullptr;

// The offscreen platform reports every window feature it lacks; that is noise here.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support")) ||
      message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
    return;
  if (g_standard) {
    g_standard(type, context, message);
  } else {
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  g_standard = qInstallMessageHandler(QuietMessages);
  ::testing::InitGoogleTest(&argc, argv);
  alvo::TQtApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

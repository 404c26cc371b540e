// One Qt application for a test binary, on the offscreen platform.
#include <gtest/gtest.h>

#include "platform/application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  alvo::TQtApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

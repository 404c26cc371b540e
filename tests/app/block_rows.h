#pragma once
// Colours of a configuration row's controls, for tests of reads and writes.
#include <gtest/gtest.h>

#include "config/block_controls.h"

namespace alvo::test {

// Red on every control of the row, as if each had been changed.
inline void MarkRow(const BlockControls& controls, const TConfigBlock& row) {
  for (TBlockControl c : row.Controls) {
    c.syncColour = clRed;
    controls.Paint(c);
  }
}

inline void ExpectSyncColours(const BlockControls& controls, const TConfigBlock& row) {
  for (const TBlockControl& c : row.Controls)
    controls.Visit(c, [&c](auto* control) { EXPECT_EQ(control->Color(), c.syncColour) << c.name; });
}

}  // namespace alvo::test

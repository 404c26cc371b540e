#pragma once
// Each text a window shows, measured on the window as drawn: the colour
// behind the text is the commonest in its area, the text's own the one there
// that stands out most from it. Every widget of the window is walked, each
// page of its tab controls in turn, so a new control is measured too.
#include <QColor>
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace alvo::test {

struct ShownText {
  QString control;  // the control's name, else its kind and text
  QString text;
  // A value (an edit's or a list's text, a lamp, a status panel, a bar's
  // percentage) must read as a field; a caption as a label.
  bool value = false;
  // Drawn greyed out (the control or item disabled, and its palette greys its text).
  bool drawnDisabled = false;
  QColor textColour;
  QColor background;
  double contrast = 1.0;

  double LeastContrast() const;
  std::string Describe() const;
};

std::vector<ShownText> ShownTexts(QWidget& window);

// Every text the window shows reads as a field's or a caption's must;
// greyed-out texts are meant to read less. Returns what was measured.
std::vector<ShownText> ExpectReadable(QWidget& window, const std::string& when);

// Every caption the window shows (a label's, a button's, a box's, a group's,
// a tab's, a menu's) is drawn whole: as wide and as tall as its text, and not
// cut off by the window or a panel it stands in.
void ExpectCaptionsWhole(QWidget& window, const std::string& when);

}  // namespace alvo::test

// What the configuration edits and the port list take from real key presses,
// and what reaches them past the key filters (a paste).
#include <QAbstractItemView>

#include "editing_fixture.h"
#include "app/main_window_lookup.h"

namespace alvo {
namespace {

using test::Control;

class KeyFilters : public test::EditingTest {};

enum Class { kDigits, kPhone, kNoSpace, kFree };

// The class of every editable configuration edit, as the window offers them.
const struct {
  const char* edit;
  Class cls;
} kEdits[] = {
    {"Edit_haslo", kDigits},      {"Edit_pin", kDigits},        {"Edit_LimitSMS", kDigits},
    {"Edit_LimitVoice", kDigits}, {"Out1Czas", kDigits},        {"Out2Czas", kDigits},
    {"Out3Czas", kDigits},        {"Out4Czas", kDigits},        {"IleTest", kDigits},
    {"Edit_operator", kPhone},    {"Edit_Tel1", kPhone},        {"Edit_Tel2", kPhone},
    {"Edit_Tel3", kPhone},        {"Edit_Tel4", kPhone},        {"Edit_Tel5", kPhone},
    {"Edit_Tel6", kPhone},        {"Edit_Tel7", kPhone},        {"Edit_Tel8", kPhone},
    {"Edit_Out1zal", kNoSpace},   {"Edit_Out1wyl", kNoSpace},   {"Edit_Out2zal", kNoSpace},
    {"Edit_Out2wyl", kNoSpace},   {"Edit_OUT3Zal", kNoSpace},   {"Edit_Out3Wyl", kNoSpace},
    {"Edit_OUT4Zal", kNoSpace},   {"Edit_Out4Wyl", kNoSpace},   {"Edit_IN1A", kFree},
    {"Edit_IN2A", kFree},         {"Edit_IN3A", kFree},         {"Edit_IN4A", kFree},
    {"Edit_IN5A", kFree},         {"Edit_IN1N", kFree},         {"Edit_IN2N", kFree},
    {"Edit_IN3N", kFree},         {"Edit_IN4N", kFree},         {"Edit_IN5N", kFree},
    {"Edit_ACa", kFree},          {"Edit_ACn", kFree},          {"Edit_DCa", kFree},
    {"Edit_DCn", kFree},          {"Edit_T1a", kFree},          {"Edit_T1ok", kFree},
    {"Edit_T1n", kFree},          {"Edit_T2a", kFree},          {"Edit_T2ok", kFree},
    {"Edit_T2n", kFree},          {"Edit_T3a", kFree},          {"Edit_T3ok", kFree},
    {"Edit_T3n", kFree},          {"Edit_Wa", kFree},           {"Edit_Wok", kFree},
    {"Edit_Wn", kFree},           {"JakiStan", kFree},
};

// Each key is pressed into an edit holding "1" with the cursor at its end.
struct KeyCase {
  const char* name;
  std::function<void(QWidget*)> press;
  bool typesCharacter;  // whether a key filter sees it at all
  const char* kept;     // the text when the edit's class keeps the key
  const char* dropped;  // the text when it drops it
  bool keep[4];         // digits, telephone, command word, free text
};

const KeyCase kKeys[] = {
    {"digit", [](QWidget* w) { QTest::keyClick(w, '7'); }, true, "17", "1", {true, true, true, true}},
    {"plus", [](QWidget* w) { QTest::keyClick(w, '+'); }, true, "1+", "1", {false, true, true, true}},
    {"space", [](QWidget* w) { QTest::keyClick(w, ' '); }, true, "1 ", "1", {false, false, false, true}},
    {"letter", [](QWidget* w) { QTest::keyClick(w, 'a'); }, true, "1a", "1", {false, false, true, true}},
    {"capital", [](QWidget* w) { QTest::keyClick(w, 'Z'); }, true, "1Z", "1", {false, false, true, true}},
    {"minus", [](QWidget* w) { QTest::keyClick(w, '-'); }, true, "1-", "1", {false, false, true, true}},
    {"Polish letter",
     [](QWidget* w) { QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QStringLiteral("ą"), Qt::NoModifier); },
     true, "1ą", "1", {false, false, true, true}},
    {"Polish capital",
     [](QWidget* w) { QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QStringLiteral("Ł"), Qt::NoModifier); },
     true, "1Ł", "1", {false, false, true, true}},
    // Windows-1250 has no byte for it: the edit and its filter get "?".
    {"letter of another language",
     [](QWidget* w) { QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QStringLiteral("ñ"), Qt::NoModifier); },
     true, "1?", "1", {false, false, true, true}},
    // One character in two code units, and one "?".
    {"emoji",
     [](QWidget* w) {
       QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x98\x80"), Qt::NoModifier);
     },
     true, "1?", "1", {false, false, true, true}},
    {"Backspace", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }, true, "", "1", {true, true, true, true}},
    {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, true, "1", "1", {true, true, true, true}},
    {"Ctrl+A", [](QWidget* w) { QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); }, true, "1", "1",
     {false, false, true, true}},
    // The clipboard holds "5": a paste typed as Ctrl+V is a control character too.
    {"Ctrl+V", [](QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }, true, "15", "1",
     {false, false, true, true}},
    // Delete types no character; X11 still gives it the text DEL.
    {"Delete",
     [](QWidget* w) {
       QTest::keyClick(w, Qt::Key_Home);
       QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
     },
     false, "", "", {true, true, true, true}},
};

TEST_F(KeyFilters, EveryEditKeepsItsClassAndDropsTheRest) {
  SetClipboard(QStringLiteral("5"));
  for (const auto& e : kEdits) {
    auto* edit = Control<TEdit>(main(), QString::fromLatin1(e.edit));
    ASSERT_TRUE(edit);
    int seen = 0;
    bool kept = false;
    if (e.cls == kFree) {
      EXPECT_FALSE(edit->OnKeyPress) << e.edit << ": free text has no key filter";
    } else {
      ASSERT_TRUE(edit->OnKeyPress) << e.edit;
      // Watches the bound filter's verdict on each key.
      edit->OnKeyPress = [&seen, &kept, filter = edit->OnKeyPress](QObject* sender, QChar& key) {
        filter(sender, key);
        ++seen;
        kept = !key.isNull();
      };
    }
    Focus(edit);
    for (const KeyCase& key : kKeys) {
      edit->SetText(QStringLiteral("1"));
      edit->end(false);
      seen = 0;
      key.press(edit);
      const bool keep = key.keep[e.cls];
      EXPECT_EQ(edit->Text(), QString::fromUtf8(keep ? key.kept : key.dropped)) << e.edit << ", " << key.name;
      if (e.cls == kFree) continue;
      EXPECT_EQ(seen, key.typesCharacter ? 1 : 0) << e.edit << ", " << key.name;
      if (seen) {
        EXPECT_EQ(kept, keep) << e.edit << ", " << key.name;
      }
    }
  }
}

TEST_F(KeyFilters, TypingAWholeTextKeepsOnlyTheClass) {
  const struct {
    const char* edit;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"Edit_pin", "1a+ 2", "12"},
      {"Edit_Tel3", "+48 601-+x2", "+48601+2"},  // "+" anywhere, also twice
      {"Edit_Out1zal", "o n!", "on!"},
      {"Edit_IN2A", "Zażółć gęślą", "Zażółć gęślą"},
  };
  for (const auto& c : cases) {
    auto* edit = Control<TEdit>(main(), QString::fromLatin1(c.edit));
    ASSERT_TRUE(edit);
    Focus(edit);
    EraseByKeys(edit);
    Type(edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->Text(), QString::fromUtf8(c.shown)) << c.edit;
  }
}

TEST_F(KeyFilters, ACommittedTextIsFilteredAsTheSameKeysWouldBe) {
  const struct {
    const char* edit;
    const char* before;  // the cursor at its end; a leading "*" selects it all
    const char* committed;
    const char* shown;  // a leading "*": all of it still selected
  } cases[] = {
      {"Edit_pin", "", "a x", ""},
      {"Edit_pin", "1", "2a+ 3", "123"},
      {"Edit_pin", "12", "3a45", "1234"},  // up to the maximum length
      {"Edit_pin", "*5927", "1", "1"},      // replacing the selection
      {"Edit_pin", "*5927", "x", "*5927"},  // dropped: the selection stays
      {"Edit_haslo", "", "9ą8ł76", "9876"},
      {"Edit_Tel3", "", "+48 60-1x+", "+48601+"},
      {"Edit_Tel5", "+4860012345", "678", "+486001234567"},
      {"Out1Czas", "", "7a8 9", "78"},
      {"IleTest", "", "ä1", "1"},
      {"Edit_Out1zal", "", "a x", "ax"},
      {"Edit_OUT4Zal", "", "o n!yz", "on!y"},
      {"Edit_IN1A", "", "ą b ñ", "ą b ?"},
      {"JakiStan", "", "é tat", "é ta"},
  };
  const auto prepare = [this](TEdit* edit, const char* before) {
    Focus(edit);
    const bool select = before[0] == '*';
    edit->SetText(QString::fromUtf8(select ? before + 1 : before));
    edit->end(false);
    if (select) edit->selectAll();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " <- " + c.committed);
    auto* edit = Control<TEdit>(main(), QString::fromLatin1(c.edit));
    ASSERT_TRUE(edit);
    prepare(edit, c.before);
    Type(edit, QString::fromUtf8(c.committed));
    const QString typed = edit->Text();
    const bool typedSelection = edit->hasSelectedText();
    prepare(edit, c.before);
    Commit(edit, QString::fromUtf8(c.committed));
    EXPECT_EQ(edit->Text(), typed) << "as typed";
    EXPECT_EQ(edit->hasSelectedText(), typedSelection);
    const bool stillSelected = c.shown[0] == '*';
    EXPECT_EQ(edit->Text(), QString::fromUtf8(stillSelected ? c.shown + 1 : c.shown));
    EXPECT_EQ(edit->hasSelectedText(), stillSelected);
  }
}

TEST_F(KeyFilters, AFilterSeesACharacterTheCodePageLacksAsTheQuestionMarkItBecomes) {
  auto* edit = main().Edit_Out1wyl;
  QString seen;
  edit->OnKeyPress = [&seen, filter = edit->OnKeyPress](QObject* sender, QChar& key) {
    seen += key;
    filter(sender, key);
  };
  Focus(edit);
  EraseByKeys(edit);
  seen.clear();
  Type(edit, QString::fromUtf8("ñ\xF0\x9F\x94\xA5"));
  Commit(edit, QStringLiteral("Ж"));
  EXPECT_EQ(seen, QStringLiteral("???"));
  EXPECT_EQ(edit->Text(), QStringLiteral("???"));
}

TEST_F(KeyFilters, TextBeingComposedIsFilteredWhenItIsCommitted) {
  auto* edit = main().Edit_Tel3;
  Focus(edit);
  edit->SetText(QStringLiteral("1"));
  edit->end(false);
  QInputMethodEvent composing(QStringLiteral("+4x"), {});
  QApplication::sendEvent(edit, &composing);
  EXPECT_EQ(edit->Text(), QStringLiteral("1")) << "nothing is in the text before the commit";
  QInputMethodEvent committed;
  committed.setCommitString(QStringLiteral("+4x"));
  QApplication::sendEvent(edit, &committed);
  EXPECT_EQ(edit->Text(), QStringLiteral("1+4"));
  QTest::keyClick(edit, '5');
  EXPECT_EQ(edit->Text(), QStringLiteral("1+45")) << "the composition is over";
}

TEST_F(KeyFilters, APasteIsNotFiltered) {
  const struct {
    const char* edit;
    const char* pasted;
    bool byCtrlV;  // else through the edit's own paste, as its context menu does
  } cases[] = {
      {"Edit_pin", "a b", false},
      {"Edit_Tel3", "-1 x", false},
      {"Out1Czas", "ab", false},
      {"Edit_Out1zal", "a b", false},
      {"Edit_Out2wyl", "x y", true},
  };
  for (const auto& c : cases) {
    auto* edit = Control<TEdit>(main(), QString::fromLatin1(c.edit));
    ASSERT_TRUE(edit);
    Focus(edit);
    EraseByKeys(edit);
    SetClipboard(QString::fromUtf8(c.pasted));
    if (c.byCtrlV) {
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      edit->paste();
    }
    EXPECT_EQ(edit->Text(), QString::fromUtf8(c.pasted)) << c.edit;
  }
}

// A key as the window system hands it over: to the window, which gives it
// to its focused control; the modifier keys go down and up around it.
struct Key {
  const char* name;
  int key;
  const char* text;
  Qt::KeyboardModifiers modifiers;
};

void Press(QWidget& window, const Key& k) {
  QTest::sendKeyEvent(QTest::Click, window.windowHandle(), static_cast<Qt::Key>(k.key), QString::fromUtf8(k.text),
                      k.modifiers);
}

// On X11 Alt+P is Key_P with Alt and the text "p". AltGr is no Alt there: a
// Polish AltGr letter comes as its own key with no modifier, or with the group
// switch where the keyboard map names AltGr so; Ctrl+Alt is no AltGr either.
const Key kCommandKeys[] = {
    {"Alt+P", Qt::Key_P, "p", Qt::AltModifier},
    {"Alt+Shift+P", Qt::Key_P, "P", Qt::AltModifier | Qt::ShiftModifier},
    {"Alt+1", Qt::Key_1, "1", Qt::AltModifier},
    {"Alt+space", Qt::Key_Space, " ", Qt::AltModifier},
    {"Ctrl+Alt+1", Qt::Key_1, "1", Qt::ControlModifier | Qt::AltModifier},
    {"Windows key+P", Qt::Key_P, "p", Qt::MetaModifier},
};
const struct {
  Key key;
  const char* typed;
} kTypingKeys[] = {
    {{"P", Qt::Key_P, "p", Qt::NoModifier}, "p"},
    {{"Shift+P", Qt::Key_P, "P", Qt::ShiftModifier}, "P"},
    {{"AltGr+A", 0x104, "ą", Qt::NoModifier}, "ą"},
    {{"AltGr+Shift+A", 0x104, "Ą", Qt::ShiftModifier}, "Ą"},
    {{"AltGr+L", 0x141, "ł", Qt::NoModifier}, "ł"},
    {{"AltGr+Z as the group switch", 0x17B, "ż", Qt::GroupSwitchModifier}, "ż"},
};

TEST_F(KeyFilters, AKeyWithAltTypesNothingAndAltGrLettersStillType) {
  // A free text, a filtered field whose filter keeps letters and digits, and
  // the port list's field.
  TEdit* free = main().Edit_IN1A;
  TEdit* filtered = main().Edit_Out1zal;
  TComboBox* port = main().Combo_Port;
  int filteredSeen = 0;
  filtered->OnKeyPress = [&filteredSeen, filter = filtered->OnKeyPress](QObject* sender, QChar& key) {
    ++filteredSeen;
    filter(sender, key);
  };
  const struct {
    QWidget* control;
    std::function<QString()> text;
    std::function<void(const QString&)> set;
  } fields[] = {
      {free, [free] { return free->Text(); }, [free](const QString& t) { free->SetText(t); }},
      {filtered, [filtered] { return filtered->Text(); }, [filtered](const QString& t) { filtered->SetText(t); }},
      {port, [port] { return port->Text(); }, [port](const QString& t) { port->SetText(t); }},
  };
  for (const auto& field : fields) {
    Focus(field.control);
    const auto prepare = [&] {
      field.set(QStringLiteral("C1"));  // the cursor at its end
      filteredSeen = 0;
    };
    for (const Key& key : kCommandKeys) {
      prepare();
      Press(main(), key);
      EXPECT_EQ(field.text(), QStringLiteral("C1")) << NameOf(field.control) << ", " << key.name;
      if (field.control == filtered) {
        EXPECT_EQ(filteredSeen, 0) << key.name << ": the key filter sees no character";
      }
    }
    for (const auto& c : kTypingKeys) {
      prepare();
      Press(main(), c.key);
      EXPECT_EQ(field.text(), QStringLiteral("C1") + QString::fromUtf8(c.typed))
          << NameOf(field.control) << ", " << c.key.name;
      if (field.control == filtered) {
        EXPECT_EQ(filteredSeen, 1) << c.key.name;
      }
    }
  }
}

TEST_F(KeyFilters, AltAsForTheMenusChangesNoField) {
  // "Plik", then out of it, then "Dane", with the focus in a field.
  const Key keys[] = {{"Alt+P", Qt::Key_P, "p", Qt::AltModifier},
                      {"Escape", Qt::Key_Escape, "\x1b", Qt::NoModifier},
                      {"Alt+D", Qt::Key_D, "d", Qt::AltModifier}};
  const auto text = [this](QWidget* control) {
    return control == main().Combo_Port ? main().Combo_Port->Text() : main().Edit_IN1A->Text();
  };
  for (QWidget* control : std::initializer_list<QWidget*>{main().Edit_IN1A, main().Combo_Port}) {
    Focus(control);
    const QString before = text(control);
    const TColor colour = ColourOf(control);
    for (const Key& key : keys) Press(main(), key);
    EXPECT_EQ(text(control), before) << NameOf(control);
    EXPECT_EQ(ColourOf(control), colour) << NameOf(control) << ": no mark";
    EXPECT_TRUE(control->hasFocus()) << NameOf(control);
    // Alt alone still takes the menu bar, as before.
    QTest::keyClick(control, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(main().MainMenu->hasFocus()) << NameOf(control);
    QTest::keyClick(main().MainMenu, Qt::Key_Escape);
    EXPECT_TRUE(control->hasFocus()) << NameOf(control);
  }
}

TEST_F(KeyFilters, AltWithTheArrowKeysDoesWhatItDid) {
  TComboBox* port = main().Combo_Port;
  Focus(port);
  port->SetItemIndex(1);
  Press(main(), {"Alt+Up", Qt::Key_Up, "", Qt::AltModifier});
  EXPECT_EQ(port->ItemIndex(), 0) << "the item before";
  EXPECT_EQ(port->Text(), QStringLiteral("COM1"));
  Press(main(), {"Alt+Down", Qt::Key_Down, "", Qt::AltModifier});
  EXPECT_TRUE(port->view()->isVisible()) << "the list opens";
  static_cast<QComboBox*>(port)->hidePopup();
  QApplication::processEvents();

  TSpinButton* spin = main().SpinButton1;
  test::ShowPageOf(spin);
  Focus(spin);
  const QString before = main().Edit_T1Max->Text();
  Press(main(), {"Alt+Up", Qt::Key_Up, "", Qt::AltModifier});
  EXPECT_NE(main().Edit_T1Max->Text(), before) << "the spin steps its limit";
}

}  // namespace
}  // namespace alvo

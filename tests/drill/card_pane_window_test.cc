// The look of the card pane in the real main window: the bookkeeping lines
// of a card smaller and grey, its sides in the card font with the asked
// side bold, the pane's margin, and lines that wrap at the pane's width
// instead of asking for a horizontal scroll bar.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "drill/card_pane.h"
#include "support/gui_support.h"

namespace {

// What the test looks at in a label's Pango attributes.
struct Line_look {
  double scale = 1.0;  // 1 without a scale attribute
  bool grey = false;   // foreground kBookkeepingGrey
  bool bold = false;
};

Line_look LookOf(GtkWidget* label) {
  Line_look look;
  PangoAttrList* list = gtk_label_get_attributes(GTK_LABEL(label));
  if (list == nullptr) return look;
  PangoAttrIterator* it = pango_attr_list_get_iterator(list);
  do {
    GSList* attrs = pango_attr_iterator_get_attrs(it);
    for (GSList* a = attrs; a != nullptr; a = a->next) {
      PangoAttribute* attr = static_cast<PangoAttribute*>(a->data);
      switch (attr->klass->type) {
        case PANGO_ATTR_SCALE: look.scale = reinterpret_cast<PangoAttrFloat*>(attr)->value; break;
        case PANGO_ATTR_FOREGROUND: {
          const PangoColor& c = reinterpret_cast<PangoAttrColor*>(attr)->color;
          look.grey = c.red == kBookkeepingGrey && c.green == kBookkeepingGrey && c.blue == kBookkeepingGrey;
          break;
        }
        case PANGO_ATTR_WEIGHT:
          look.bold = reinterpret_cast<PangoAttrInt*>(attr)->value >= PANGO_WEIGHT_BOLD;
          break;
        default: break;
      }
      pango_attribute_destroy(attr);
    }
    g_slist_free(attrs);
  } while (pango_attr_iterator_next(it));
  pango_attr_iterator_destroy(it);
  return look;
}

std::string LookText(const Line_look& look) {
  return "scale " + std::to_string(look.scale) + (look.grey ? " grey" : "") + (look.bold ? " bold" : "");
}

std::string FontOf(GtkWidget* label) {
  gchar* text = pango_font_description_to_string(gtk_widget_get_style(label)->font_desc);
  std::string font = text;
  g_free(text);
  return font;
}

class CardPaneLook : public WindowTest {
 protected:
  // The label of the pane showing `text`, or nullptr.
  GtkWidget* Line(const std::string& text) {
    for (int i = 0; i < book().nb_line; i++) {
      GtkWidget* label = book().wbutton[i];
      if (label != nullptr && text == gtk_label_get_text(GTK_LABEL(label))) return label;
    }
    return nullptr;
  }

  // The width the card pane shows across, inside its viewport.
  int ViewportWidth() {
    GtkAdjustment* h = gtk_viewport_get_hadjustment(GTK_VIEWPORT(gtk_widget_get_parent(book().v_page)));
    return static_cast<int>(gtk_adjustment_get_page_size(h));
  }

  bool HorizontalBarShown() {
    GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(book().scroll_page));
    return bar != nullptr && gtk_widget_get_visible(bar);
  }

  // Whether the pane's lines are laid out at its present width: each wraps
  // at the viewport's width less the margins, and none is wider.
  bool LaidOutAtPaneWidth() {
    const int width = ViewportWidth() - 2 * kCardPaneMargin;
    if (width <= 0 || CARD_LINE_WIDTH(&book()) != width) return false;
    for (int i = 0; i < book().nb_line; i++) {
      GtkAllocation a;
      gtk_widget_get_allocation(book().wbutton[i], &a);
      if (a.width != width) return false;
    }
    return !HorizontalBarShown();
  }
};

TEST_F(CardPaneLook, BookkeepingLinesAreSmallAndGreyTheSidesInTheCardFontTheAskedSideBold) {
  extra_conf_ = "Font_vocab :> Serif 17 <:\n";
  StartLomek();
  Press(1);
  Press(1);  // the first question
  ASSERT_TRUE(POLL_UNTIL([&] { return LaidOutAtPaneWidth(); })) << PaneText();

  const struct {
    std::string text;
    double scale;
    bool grey;
    bool bold;
  } question[] = {
      {"3  words in lesson  1 mn=-1 mx=-1", kBookkeepingScale, true, false},
      {"Question  1   lesson=de   err=-1   mx=-1", kBookkeepingScale, true, false},
      {"first run, d_ok=0   d_nok=0", kBookkeepingScale, true, false},
      {"==============================", kBookkeepingScale, true, false},
      {"dog", 1.0, false, true},
  };
  for (const auto& c : question) {
    GtkWidget* label = Line(c.text);
    ASSERT_NE(nullptr, label) << c.text << "\n" << PaneText();
    const Line_look look = LookOf(label);
    EXPECT_DOUBLE_EQ(c.scale, look.scale) << c.text;
    EXPECT_EQ(c.grey, look.grey) << c.text << ": " << LookText(look);
    EXPECT_EQ(c.bold, look.bold) << c.text << ": " << LookText(look);
    // Smaller than the card font, not another font.
    EXPECT_EQ("Serif 17", FontOf(label)) << c.text;
  }

  Press(1);  // the response, under the question
  GtkWidget* response = Line("der Hund");
  ASSERT_NE(nullptr, response) << PaneText();
  const Line_look look = LookOf(response);
  EXPECT_FALSE(look.bold) << LookText(look);
  EXPECT_FALSE(look.grey) << LookText(look);
  EXPECT_DOUBLE_EQ(1.0, look.scale);
  EXPECT_EQ("Serif 17", FontOf(response));
  EXPECT_TRUE(LookOf(Line("dog")).bold);
  EXPECT_TRUE(LookOf(Line("Response  1")).grey);

  // The lines keep a margin from the pane's edges.
  EXPECT_EQ(static_cast<guint>(kCardPaneMargin), gtk_container_get_border_width(GTK_CONTAINER(book().v_page)));
  ASSERT_TRUE(POLL_UNTIL([&] { return LaidOutAtPaneWidth(); })) << PaneText();
  GtkAllocation a;
  gtk_widget_get_allocation(response, &a);
  EXPECT_GE(a.x, kCardPaneMargin);
}

// A help line and a card side far longer than a narrow pane: each wraps on
// several lines of its label, and the pane needs no horizontal scroll bar;
// when the pane is made wide again, the lines follow.
TEST_F(CardPaneLook, LongLinesWrapAtANarrowPaneWithoutAHorizontalScrollBar) {
  const std::string long_help =
      "BackSpace, Ctrl+Z : undo the last marking (on a question), and a good deal more text to wrap";
  const std::string long_question = "ein langer Satz, der umbrochen werden muss";
  std::vector<Test_lesson> lessons = THREE_LESSONS();
  lessons[0].text = "!# de\n# lang *\nQ> " + long_question + "\nR> a long sentence\n";
  WriteFileBytes("lomek_list.txt", "Commands\n" + long_help + "\n");
  StartLomek(lessons);
  gtk_paned_set_position(GTK_PANED(book().hpaned), 220);

  const struct {
    const char* what;
    std::string line;
  } cases[] = {{"!help", long_help}, {"a card", long_question}};
  for (const auto& c : cases) {
    if (std::string(c.what) == "!help") {
      gtk_entry_set_text(GTK_ENTRY(book().entry_book), "!help");
      gtk_widget_activate(book().entry_book);
    } else {
      gtk_entry_set_text(GTK_ENTRY(book().entry_book), "1");
      gtk_widget_activate(book().entry_book);
      Press(1);
      Press(1);
    }
    ASSERT_TRUE(POLL_UNTIL([&] { return ViewportWidth() < 220 && LaidOutAtPaneWidth(); }))
        << c.what << ": width " << ViewportWidth() << ", lines at " << CARD_LINE_WIDTH(&book()) << "\n"
        << PaneText();
    GtkWidget* label = Line(c.line);
    ASSERT_NE(nullptr, label) << c.what << "\n" << PaneText();
    EXPECT_GT(pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(label))), 1) << c.what;
    EXPECT_FALSE(HorizontalBarShown()) << c.what;
  }

  gtk_paned_set_position(GTK_PANED(book().hpaned), 900);
  EXPECT_TRUE(POLL_UNTIL([&] { return ViewportWidth() > 800 && LaidOutAtPaneWidth(); }))
      << "width " << ViewportWidth() << ", lines at " << CARD_LINE_WIDTH(&book());
  EXPECT_EQ(1, pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(Line(long_question)))));
}

}  // namespace

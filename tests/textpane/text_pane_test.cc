// The text pane under a display: its widgets as the main window builds
// them, the text and the sound buttons that DISPLAY_TEXT puts into the
// text buffer, Clr, ReDr and a click on a button.
#include "textpane/text_pane.h"

#include "support/gui_support.h"
#include "tests/textpane/pane_fixture.h"
#include "textpane/label_table.h"
#include "textpane/lesson_text.h"

namespace {

// Without a display (GUI_READY) the tests of this file are skipped.
constexpr const char* kObjectReplacement = "\xEF\xBF\xBC";  // U+FFFC, where a child anchor stands

// Each test gets its own pane inside a toplevel window, built in SetUp and torn down with it. A
// test writes lesson lines through the base fixture, calls DISPLAY_TEXT and compares Shown with
// Header plus the expected text, so that text, button places, labels and styles are all checked in
// one string.
class TextPaneTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    // Without a display no widget is made and window stays null, which TearDown tests for. A test
    // body therefore has to start with SKIP_WITHOUT_DISPLAY before it touches the book's widgets.
    if (!GUI_READY()) return;
    MAKE_TEXT_PANE(&book, "Serif 13");
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(window), book.scroll2_page);
    gtk_widget_show_all(window);
  }
  void TearDown() override {
    // Destroying the toplevel destroys the pane packed in it as well, so the widgets need no
    // cleanup of their own.
    if (window != nullptr) gtk_widget_destroy(window);
    PaneFixture::TearDown();
  }

  GtkTextBuffer* Buffer() { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(book.text_view)); }

  // The buttons anchored in the pane, in text order.
  std::vector<GtkWidget*> Buttons() {
    std::vector<GtkWidget*> out;
    GtkTextIter it;
    gtk_text_buffer_get_start_iter(Buffer(), &it);
    // The character at the start is looked at before the first step, since an anchor may be the
    // very first one. In an empty buffer the loop body runs once, finds no anchor and ends.
    do {
      if (GtkTextChildAnchor* anchor = gtk_text_iter_get_child_anchor(&it)) {
        GList* widgets = gtk_text_child_anchor_get_widgets(anchor);
        for (GList* w = widgets; w != nullptr; w = w->next) out.push_back(GTK_WIDGET(w->data));
        // Frees only the list cells; the buttons still belong to the pane, and the returned
        // pointers hold no reference to them.
        g_list_free(widgets);
      }
    } while (gtk_text_iter_forward_char(&it));
    return out;
  }

  // The pane's text in UTF-8, each anchored button shown as [label], or
  // [label*] when it carries the style of a known label.
  std::string Shown() {
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(Buffer(), &start, &end);
    // A slice keeps U+FFFC where an anchor stands, whereas gtk_text_buffer_get_text would leave it
    // out and the buttons could not be placed.
    gchar* slice = gtk_text_buffer_get_slice(Buffer(), &start, &end, TRUE);
    std::string text(slice);
    g_free(slice);
    std::string out;
    std::vector<GtkWidget*> buttons = Buttons();
    size_t b = 0;
    size_t from = 0;
    // The n-th U+FFFC is paired with the n-th entry of Buttons, as both run in text order. For one
    // known button A>1 followed by " listen", at is 0, "[A>1*]" is written, from becomes 3 and the
    // rest is appended after the loop.
    for (size_t at = text.find(kObjectReplacement); at != std::string::npos;
         at = text.find(kObjectReplacement, from)) {
      out += text.substr(from, at - from);
      if (b < buttons.size()) {
        GtkWidget* button = buttons[b++];
        bool known = std::string(gtk_widget_get_name(button)) == kKnownLabelStyle;
        out += std::string("[") + gtk_button_get_label(GTK_BUTTON(button)) + (known ? "*]" : "]");
      } else {
        // More marks than buttons: an anchor without a widget shows up as a difference in the
        // compared text.
        out += "[?]";
      }
      // U+FFFC takes three bytes in UTF-8.
      from = at + 3;
    }
    return out + text.substr(from);
  }

  GtkWidget* window = nullptr;
};

TEST_F(TextPaneTest, WidgetsAreBuiltAsTheMainWindowWantsThem) {
  SKIP_WITHOUT_DISPLAY();
  ASSERT_TRUE(GTK_IS_SCROLLED_WINDOW(book.scroll2_page));
  GtkPolicyType h;
  GtkPolicyType v;
  gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(book.scroll2_page), &h, &v);
  EXPECT_EQ(GTK_POLICY_AUTOMATIC, h);
  EXPECT_EQ(GTK_POLICY_ALWAYS, v);
  GtkWidget* viewport = gtk_bin_get_child(GTK_BIN(book.scroll2_page));
  ASSERT_TRUE(GTK_IS_VIEWPORT(viewport));
  EXPECT_EQ(book.v2_page, gtk_bin_get_child(GTK_BIN(viewport)));
  ASSERT_TRUE(GTK_IS_VBOX(book.v2_page));
  GList* children = gtk_container_get_children(GTK_CONTAINER(book.v2_page));
  ASSERT_EQ(1u, g_list_length(children));
  EXPECT_EQ(book.text_view, children->data);
  g_list_free(children);
  gboolean expand = FALSE;
  gboolean fill = FALSE;
  // Starts at a value other than the expected 0, so that the check below proves the query wrote
  // it; expand and fill likewise start as FALSE.
  guint padding = 9;
  GtkPackType pack;
  gtk_box_query_child_packing(GTK_BOX(book.v2_page), book.text_view, &expand, &fill, &padding, &pack);
  EXPECT_TRUE(expand);
  EXPECT_TRUE(fill);
  EXPECT_EQ(0u, padding);
  EXPECT_EQ(GTK_PACK_START, pack);

  GtkTextView* view = GTK_TEXT_VIEW(book.text_view);
  EXPECT_FALSE(gtk_text_view_get_editable(view));
  EXPECT_EQ(GTK_WRAP_WORD_CHAR, gtk_text_view_get_wrap_mode(view));
  EXPECT_EQ(15, gtk_text_view_get_left_margin(view));
  EXPECT_EQ(10, gtk_text_view_get_right_margin(view));
  PangoFontDescription* font = gtk_widget_get_style(book.text_view)->font_desc;
  EXPECT_STREQ("Serif", pango_font_description_get_family(font));
  // Pango keeps sizes in units of 1/PANGO_SCALE, so 13 points are 13 * 1024 = 13312.
  EXPECT_EQ(13 * PANGO_SCALE, pango_font_description_get_size(font));
}

TEST_F(TextPaneTest, ClrAndReDrRow) {
  SKIP_WITHOUT_DISPLAY();
  GtkWidget* row = MAKE_TEXT_PANE_BUTTONS(&book);
  ASSERT_TRUE(GTK_IS_HBOX(row));
  GList* children = gtk_container_get_children(GTK_CONTAINER(row));
  ASSERT_EQ(2u, g_list_length(children));
  const char* labels[] = {"Clr", "ReDr"};
  int i = 0;
  for (GList* c = children; c != nullptr; c = c->next, ++i) {
    GtkWidget* button = GTK_WIDGET(c->data);
    EXPECT_STREQ(labels[i], gtk_button_get_label(GTK_BUTTON(button)));
    EXPECT_STREQ("buttonnoir", gtk_widget_get_name(button));
    gboolean expand = FALSE;
    gboolean fill = TRUE;
    guint padding = 9;
    GtkPackType pack;
    gtk_box_query_child_packing(GTK_BOX(row), button, &expand, &fill, &padding, &pack);
    EXPECT_TRUE(expand) << labels[i];
    EXPECT_FALSE(fill) << labels[i];
    EXPECT_EQ(0u, padding) << labels[i];
  }

  WriteBlock({"text"});
  // ReDr is clicked first because nothing has been displayed yet: it has to fill the pane itself,
  // and Clr then has something to remove.
  gtk_button_clicked(GTK_BUTTON(g_list_nth_data(children, 1)));  // ReDr
  EXPECT_EQ(Header() + "text\n", Shown());
  gtk_button_clicked(GTK_BUTTON(g_list_nth_data(children, 0)));  // Clr
  EXPECT_EQ("", Shown());
  g_list_free(children);
  // The test puts the row in no window, so it destroys it itself.
  gtk_widget_destroy(row);
}

TEST_F(TextPaneTest, LessonTextWithALabelSection) {
  SKIP_WITHOUT_DISPLAY();
  WriteBlock({"Bonjour tout le monde.", "A>1 \\'Ecoute la phrase.", "B>2 unknown", "<)start)",
              "A>1 dialog.wav 0 88200", " dialog.wav 132300 176400", "<)end)", "Fin."});
  DISPLAY_TEXT(&book);
  // The section between the markers is not shown, but it decides the stars: A>1 is listed there,
  // B>2 is not. The literal is split after \x89 because the c of "coute" would otherwise be read
  // as another hex digit.
  EXPECT_EQ(Header() + "Bonjour tout le monde.\n[A>1*] \xC3\x89" "coute la phrase.\n[B>2] unknown\nFin.\n",
            Shown());
  for (GtkWidget* button : Buttons()) EXPECT_TRUE(gtk_widget_get_visible(button));
}

TEST_F(TextPaneTest, TwoSectionsOnlyTheSecondsLabelsAreKnown) {
  SKIP_WITHOUT_DISPLAY();
  WriteBlock({"A>1 first", "<)start)", "A>1 f.wav 0 1", "<)end)", "B>2 second", "<)start)", "B>2 g.wav 0 1",
              "<)end)", "A>1 again"});
  DISPLAY_TEXT(&book);
  // A line break stands before each label and another closes the text before a section, hence the
  // blank lines. A>1 has no star even in the first part, where its own section lists it.
  EXPECT_EQ(Header() + "\n[A>1] first\n\n[B>2*] second\n\n[A>1] again\n", Shown());
}

TEST_F(TextPaneTest, MissingSectionEnd) {
  SKIP_WITHOUT_DISPLAY();
  WriteBlock({"before", "A>1 listen", "<)start)", "A>1 f.wav 0 1", "hidden"}, false);
  DISPLAY_TEXT(&book);
  // Everything after the start marker is swallowed, "hidden" included, yet the label read before
  // the text ran out still counts as known.
  EXPECT_EQ(Header() + "before\n[A>1*] listen\n", Shown());
  EXPECT_EQ("EXTRACT_LABEL_BUTTON no <)end) return \n", Log());
}

TEST_F(TextPaneTest, WithoutTheSevenHashLineOnlyTheHeader) {
  SKIP_WITHOUT_DISPLAY();
  // Six hashes do not open the lesson text, so the label line below them must give no button.
  WriteCopy({"!# de1", "###### six", "A>1 not shown", "# der Hund * Q1", "Q> der Hund", "R> the dog"});
  DISPLAY_TEXT(&book);
  EXPECT_EQ(Header(), Shown());
  EXPECT_TRUE(Buttons().empty());
}

TEST_F(TextPaneTest, TextIsShownInUtf8WithUndefinedBytesReplaced) {
  SKIP_WITHOUT_DISPLAY();
  WriteBlock({"caf\xE9 \x80 5", "a\x81" "b\x8D\x8F\x90\x9D" "c", "C>3\xE9 x"});
  DISPLAY_TEXT(&book);
  // The two plain lines run on with a blank between them, while the label starts a new line. Byte
  // 0x80 is the euro sign in CP1252; 81, 8D, 8F, 90 and 9D have no character and become U+FFFD,
  // whose last byte differs from that of U+FFFC, so Shown does not take them for buttons.
  EXPECT_EQ(Header() +
                "caf\xC3\xA9 \xE2\x82\xAC 5 "
                "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "c\n"
                "[C>3\xC3\xA9] x\n",
            Shown());
}

TEST_F(TextPaneTest, RedrawShowsTheTextOnceAndClearRemovesTheButtons) {
  SKIP_WITHOUT_DISPLAY();
  WriteBlock({"x", "A>1 y", "<)start)", "A>1 f.wav 0 1", "<)end)"});
  DISPLAY_TEXT(&book);
  std::string first = Shown();
  std::vector<GtkWidget*> old_buttons = Buttons();
  ASSERT_EQ(1u, old_buttons.size());
  GtkWidget* old_button = old_buttons[0];
  // GObject sets old_button to null when the button is finalized. The copy in old_buttons is not
  // reset and must not be used after the redraw.
  g_object_add_weak_pointer(G_OBJECT(old_button), reinterpret_cast<gpointer*>(&old_button));
  DISPLAY_TEXT(&book);
  EXPECT_EQ(first, Shown());
  EXPECT_EQ(1u, Buttons().size());
  EXPECT_EQ(nullptr, old_button);  // the earlier button went with its anchor

  CLR_TEXT(&book);
  EXPECT_EQ("", Shown());
  EXPECT_TRUE(Buttons().empty());
  // The count includes anchors, so 0 means that neither text nor anchors are left.
  EXPECT_EQ(0, gtk_text_buffer_get_char_count(Buffer()));
}

TEST_F(TextPaneTest, LessonOutOfRangeLeavesThePaneAsItIs) {
  SKIP_WITHOUT_DISPLAY();
  WriteBlock({"text"});
  DISPLAY_TEXT(&book);
  std::string shown = Shown();
  // The pane is filled beforehand so that a clear done ahead of the range check would show as a
  // difference; 0 and 2 try both ends of the range.
  book.ilesson = 0;
  DISPLAY_TEXT(&book);
  EXPECT_EQ(shown, Shown());
  book.ilesson = 2;
  DISPLAY_TEXT(&book);
  EXPECT_EQ(shown, Shown());
}

TEST_F(TextPaneTest, UnreadableCopyLeavesThePaneAsItIs) {
  SKIP_WITHOUT_DISPLAY();
  WriteBlock({"text"});
  DISPLAY_TEXT(&book);
  std::string shown = Shown();
  // The copy is closed before it is removed, since on POSIX systems a deleted file can still be
  // read through an open handle.
  std::fclose(book.fp);
  book.fp = nullptr;
  book.exfp = 0;
  std::remove("CPY/de.txt");
  DISPLAY_TEXT(&book);
  EXPECT_EQ(shown, Shown());
  EXPECT_EQ("CHECK_CORR_DBASE cannot open file=./CPY/de.txt \n", Log());
}

TEST_F(TextPaneTest, ClickingAButtonLooksUpItsRanges) {
  SKIP_WITHOUT_DISPLAY();
  // The sound files are missing, so the click logs them and plays nothing.
  WriteBlock({"A>1 known", "B>2 unknown", "<)start)", "A>1 one.wav 0 10", " two.wav 20 30", "<)end)"});
  DISPLAY_TEXT(&book);
  std::vector<GtkWidget*> buttons = Buttons();
  ASSERT_EQ(2u, buttons.size());
  // The unknown label goes first, while the log is still empty, to show that its click finds no
  // ranges. A>1 then logs two files, the second from the continuation line that opens with a
  // blank.
  gtk_button_clicked(GTK_BUTTON(buttons[1]));
  EXPECT_EQ("", Log());
  gtk_button_clicked(GTK_BUTTON(buttons[0]));
  EXPECT_EQ("cback_button snd_file=one.wav not found \ncback_button snd_file=two.wav not found \n", Log());
}

}  // namespace

// The dialog module answered by a responder, as every store and drill test
// answers its message boxes.
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Dialogs, ResponderSeesEveryRequestAndAnswersIt) {
  std::vector<Dialog_request> seen;
  SET_DIALOG_RESPONDER([&](const Dialog_request& r) {
    seen.push_back(r);
    return r.kind == Dialog_kind::question_record ? Dialog_answer::raz : Dialog_answer::yes;
  });
  Trf_book book;
  MESSAGE_BOX(&book, Dialog_kind::message_warning, "Check \n");
  EXPECT_EQ(Dialog_answer::yes, QUESTION_BOX(&book, "Really ?"));
  EXPECT_EQ(Dialog_answer::raz, RECORD_QUESTION(&book, "le\xE7on 3"));
  SET_DIALOG_RESPONDER({});
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ(Dialog_kind::message_warning, seen[0].kind);
  EXPECT_EQ("Check \n", seen[0].text);
  EXPECT_EQ(Dialog_kind::question_yes_no, seen[1].kind);
  EXPECT_EQ(Dialog_kind::question_record, seen[2].kind);
  EXPECT_EQ("le\xE7on 3", seen[2].text);  // the text stays CP1252 for the responder
}

TEST(Dialogs, WithoutDisplayOrResponderNothingIsAnswered) {
  // gtk_init has not run in this test program, so there is no display.
  Trf_book book;
  EXPECT_EQ(Dialog_answer::closed, RECORD_QUESTION(&book, "x"));
}

}  // namespace

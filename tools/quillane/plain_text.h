// The library's error text as the program shows it: one plain line per failure, in the user's
// language, or (--details) the library's whole text as it wrote it.
#pragma once

#include <string>
#include <vector>

namespace quillane::cli {

// Whether the library's whole text is shown (--details); plain lines otherwise.
void ShowDetails(bool details);
bool DetailsShown();

// The library's text of one or more failures as plain lines, one per failure: the heading that names
// the record (when there is one) and the description of its error, without the error's number, source
// and failed statement, which say nothing to a user and hold the record's data. The class captions of
// the headings are translated as the message catalogue can. Lines that are no error block pass as they
// are; a line that repeats the one before it is left out.
std::vector<std::string> PlainLines(const std::string& text);

// The words of a line the library built, in the user's language where the catalogue knows them: a run
// of Chinese text outside round brackets (which hold the record's own data) that is a message of the
// catalogue.
std::string TranslatedCaptions(const std::string& line);

}  // namespace quillane::cli

// The XML files the program reads itself: a page to import.
#pragma once

#include <cstdint>
#include <string>

namespace quillane::cli {

// Throws std::runtime_error naming path when it is a folder: a file to import must be a file, and
// the reader would only say it found no document.
void RefuseFolder(const std::string& path);

// The page in the file at path ("-": standard input) as UTF-8 text, read in the encoding the document
// declares or its byte-order mark shows. Throws std::runtime_error naming the file and the line when it is no
// well-formed XML document, and as RefuseFolder does.
std::string ReadPage(const std::string& path);

// The records a page holds, as an import of it counts them (BulkRecords); 0 for a text that is no
// document.
std::int32_t PageRecords(const std::string& page);

}  // namespace quillane::cli

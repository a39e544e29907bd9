#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace loopconv {

// Options for every XML file we read: indentation between elements is dropped, while a value
// made only of blanks is kept.
inline constexpr unsigned kXmlParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Our XML files are a few kilobytes; anything near this is no file of ours.
inline constexpr uintmax_t kMaxXmlFileSize = 16 * 1024 * 1024;

// Parses a file of any encoding pugixml detects (byte-order mark, declaration). Throws
// EConvertError naming the file with the parser's message.
void LoadXmlFile(pugi::xml_document& doc, const std::string& fileName);

// The document as UTF-16 (LE) with a byte-order mark, children indented one step per level.
std::string SaveXmlToUtf16(const pugi::xml_document& doc);

// True when the serialised document parses again, document element included.
bool XmlBufferParses(const std::string& buffer);

// Writes data to a temporary file beside fileName, then renames it over fileName: a crash or a
// full disk leaves either the old file or the new one, never a part. Throws EConvertError
// naming the file when the folder cannot be written.
void ReplaceFileContents(const std::string& fileName, const std::string& data);

} // namespace loopconv

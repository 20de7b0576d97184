/*
 * Reads the look of the play field and the block kinds from content nodes, and the boss waves from
 * plain text. BossLayout::Parse first goes through the lines, collecting the name, the legend and
 * the raw grid rows, then checks the rows and turns them into cells. It does not know the block
 * kinds, so CheckKinds has to be called afterwards with the list from BlockKind::ReadAll. The text
 * parser reports a bad file by throwing ContentError at the first problem it meets.
 */
#include "content/content_field.h"

#include <charconv>

#include "content/content_distinct_list.h"
#include "content/content_error.h"
#include "content/content_node.h"

PlayFieldLook PlayFieldLook::Read(const ContentNode& document) {
  document.ExpectOnly({"backgroundColor", "topWallY", "cannon", "ball", "aim"});
  PlayFieldLook look;
  look.backgroundColor = document.Colour("backgroundColor");
  // The wall is limited to 0 and above and the cannon heights below to 0 and under, so no file can
  // put the cannon over the wall.
  look.topWallY = document.Number("topWallY", 0, 5);
  ContentNode cannon = document.Member("cannon");
  cannon.ExpectOnly({"lowY", "highY", "base", "barrel", "muzzle"});
  look.cannonLowY = cannon.Number("lowY", -6, 0);
  look.cannonHighY = cannon.Number("highY", -6, 0);
  look.cannonBase = cannon.Colour("base");
  look.cannonBarrel = cannon.Colour("barrel");
  look.cannonMuzzle = cannon.Colour("muzzle");
  ContentNode ball = document.Member("ball");
  ball.ExpectOnly({"color", "glow"});
  look.ballColor = ball.Colour("color");
  look.ballGlow = ball.Colour("glow");
  ContentNode aim = document.Member("aim");
  aim.ExpectOnly({"dots", "spacing", "size", "color"});
  look.aimDots = static_cast<int>(aim.Whole("dots", 1, 40));
  look.aimSpacing = aim.Number("spacing", 0.05f, 2);
  look.aimDotSize = aim.Number("size", 0.01f, 1);
  look.aimColor = aim.Colour("color");
  return look;
}

namespace {

BlockKind ReadKind(const ContentNode& node) {
  node.ExpectOnly({"name", "shape", "cornerRadius", "ringThickness", "size", "shade", "rotation", "collider", "second",
                   "label", "font1", "font2", "font3", "coloring"});
  BlockKind kind;
  kind.name = node.Text("name");
  // Legends write "C = kind xN" and ReadSymbolValue ends the kind at the first space, so a name
  // with a space could not be referred to.
  for (char c : kind.name)
    if (c == ' ' || c == '=' || c == ';') node.Fail("name", "must be one word (no spaces, '=' or ';')");
  // The body is written flat on the kind: shape, cornerRadius, size, shade.
  SpriteLook& body = kind.body;
  // Choice gives an index that is cast straight to the enum, so the words must stay in the order
  // of SpriteShape's values. The same holds for `collider` below, where box is 0 and circle is 1.
  body.shape = static_cast<SpriteShape>(node.Choice("shape", {"box", "roundedBox", "circle", "glow", "ring"}));
  body.cornerRadius = node.Number("cornerRadius", 0, 0.5f, 0.2f);
  body.ringThickness = node.Number("ringThickness", 0.01f, 1, 0.2f);
  // A block must fit its 0.67-unit cell at the wave scale of 0.55.
  body.size = node.Pair("size", 0.2f, 1.2f, Vector2(1, 1));
  // Without `shade` both ends keep the default colours of SpriteLook.
  if (node.Has("shade")) {
    ContentNode shade = node.Member("shade");
    shade.ExpectOnly({"top", "bottom"});
    body.top = shade.Colour("top");
    body.bottom = shade.Colour("bottom");
  }
  kind.rotation = node.Number("rotation", -360, 360, 0);
  kind.collider = static_cast<BlockKind::ColliderShape>(node.Choice("collider", {"box", "circle"}));
  kind.second = SpriteLook::Read(node.Member("second"), SpriteShape::Glow);
  ContentNode label = node.Member("label");
  label.ExpectOnly({"characterSize", "color"});
  kind.labelCharacterSize = label.Number("characterSize", 0.01f, 1);
  kind.labelColor = label.Colour("color", Color::white());
  // The three sizes are limited one by one and not compared, so a larger number may have a larger
  // font than a smaller one.
  kind.font1 = static_cast<int32_t>(node.Whole("font1", 1, 200));
  kind.font2 = static_cast<int32_t>(node.Whole("font2", 1, 200));
  kind.font3 = static_cast<int32_t>(node.Whole("font3", 1, 200));
  kind.coloring = node.Flag("coloring");
  return kind;
}

}  // namespace

// Keeps the order of the file, which matters because entry 0 is the common block.
std::vector<BlockKind> BlockKind::ReadAll(const ContentNode& document) {
  document.ExpectOnly({"blocks"});
  // Waves draw their rarer kinds from entry 1 on, so there must be one.
  ContentNode list = document.List("blocks", 2, 32);
  return ReadDistinctList<BlockKind>(
      list, ReadKind, [](const BlockKind& kind) { return QuotedName(kind.name); }, "name",
      "is used by an earlier block kind");
}

namespace {

// Returns a view into the caller's text, which must outlive it. Removing '\r' at the end lets
// files with Windows line ends read the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Leaves leading blanks in place, because in a grid row every character is a cell and removing one
// would shift the rest. It returns a copy, and a row of blanks alone becomes empty.
std::string TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

std::string LineField(const char* section, int line) { return std::string(section) + ", line " + std::to_string(line); }

/// Reads "kind" or "kind xN" into `symbol`.
void ReadSymbolValue(std::string_view value, BossLayout::Symbol& symbol, const std::string& file, const std::string& field) {
  // For "stone x3" the blank is at 5, which gives the kind "stone" and the rest "x3". Without a
  // blank the whole value is the kind and the multiplier stays 1.
  size_t space = value.find_first_of(" \t");
  std::string_view kind = value.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(value.substr(space));
  if (kind.empty()) throw ContentError(file, field, "needs a block kind after '='");
  // "empty" is a reserved word: it is stored as an empty kind, which the grid pass and CheckKinds
  // both skip.
  symbol.kind = kind == "empty" ? "" : std::string(kind);
  if (rest.empty()) return;
  if (symbol.kind.empty()) throw ContentError(file, field, "an empty cell takes no multiplier");
  int32_t n = 0;
  bool ok = rest.size() >= 2 && rest[0] == 'x';
  if (ok) {
    // The number must use up the whole rest: "x3" gives 3, while "x3a" stops early and is refused.
    // "x0" and "x1001" miss the range, and a number too large for 32 bits comes back as an error.
    auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
    ok = error == std::errc() && end == rest.data() + rest.size() && n >= 1 && n <= 1000;
  }
  if (!ok) throw ContentError(file, field, "multiplier must be written x1 to x1000, found '" + std::string(rest) + "'");
  symbol.multiplier = n;
}

}  // namespace

// Sections move only forward, and what a line means depends on the section it is in. The grid is
// checked after the last line, when the whole legend is known.
BossLayout BossLayout::Parse(std::string_view text, const std::string& fileName) {
  enum class Section { Header, Legend, Grid };
  BossLayout layout;
  Section section = Section::Header;
  std::vector<std::pair<std::string, int>> gridLines;
  int lineNumber = 0;
  size_t pos = 0;
  // With `<=` the part after the last line break is read as a line too, even when empty. At the
  // end of the text `pos` becomes size + 1, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    std::string_view line = Trim(raw);
    // Comment lines are skipped in every section, the grid included, but they are counted first,
    // so that reported line numbers match the file.
    if (!line.empty() && line.front() == ';') continue;
    if (line == "[legend]" || line == "[grid]") {
      Section next = line == "[legend]" ? Section::Legend : Section::Grid;
      // The section must be later than the current one, so a repeated [grid] fails, and so does a
      // [legend] after it. Going from the header straight to [grid] passes here, but without a
      // legend no cell can hold a block and the grid checks then refuse the file.
      if (static_cast<int>(next) <= static_cast<int>(section))
        throw ContentError(fileName, LineField("sections", lineNumber), "expected the sections name, [legend], [grid] in that order");
      section = next;
      continue;
    }
    if (!line.empty() && line.front() == '[')
      throw ContentError(fileName, LineField("sections", lineNumber), "unknown section " + std::string(line));
    if (section == Section::Grid) {
      // Takes the raw line, not the trimmed one, so that a stray blank at the start is reported as
      // a cell that is not in the legend. Blank lines are kept too, to be judged once the grid is
      // complete.
      gridLines.emplace_back(TrimRight(raw), lineNumber);
      continue;
    }
    if (line.empty()) continue;
    // The first '=' splits the line, so '=' cannot itself be a legend character: nothing would be
    // left in front of it.
    size_t eq = line.find('=');
    if (section == Section::Header) {
      std::string field = LineField("header", lineNumber);
      if (eq == std::string_view::npos) throw ContentError(fileName, field, "expected key = value");
      std::string_view key = Trim(line.substr(0, eq));
      std::string_view value = Trim(line.substr(eq + 1));
      // The header has just this one key; if it is written twice, the later line wins.
      if (key != "name") throw ContentError(fileName, field, "unknown key '" + std::string(key) + "'");
      if (value.empty()) throw ContentError(fileName, "name", "must not be empty");
      layout.name = std::string(value);
      continue;
    }
    // Legend: "C = kind [xN]".
    std::string field = LineField("legend", lineNumber);
    if (eq == std::string_view::npos || Trim(line.substr(0, eq)).size() != 1)
      throw ContentError(fileName, field, "expected one character, '=' and a block kind");
    Symbol symbol;
    symbol.symbol = Trim(line.substr(0, eq))[0];
    symbol.line = lineNumber;
    // A grid row starting with one of these would be taken for a comment or a section line, so
    // neither can be a cell.
    if (symbol.symbol == ';' || symbol.symbol == '[')
      throw ContentError(fileName, field, std::string("'") + symbol.symbol + "' cannot stand for a cell");
    for (const Symbol& earlier : layout.legend)
      if (earlier.symbol == symbol.symbol)
        throw ContentError(fileName, field, std::string("'") + symbol.symbol + "' is already in the legend");
    ReadSymbolValue(Trim(line.substr(eq + 1)), symbol, fileName, field);
    // '.' may be listed, but only as ". = empty"; the grid pass accepts it without a legend line
    // as well.
    if (symbol.symbol == '.' && !symbol.kind.empty())
      throw ContentError(fileName, field, "'.' always stands for an empty cell");
    layout.legend.push_back(symbol);
  }

  if (layout.name.empty()) throw ContentError(fileName, "name", "is missing");
  if (section != Section::Grid) throw ContentError(fileName, "grid", "is missing (no [grid] section)");
  while (!gridLines.empty() && gridLines.back().first.empty()) gridLines.pop_back();
  // Blank lines at the end have been dropped by now. One before or between the rows is still there
  // and fails below as an empty row.
  if (gridLines.empty()) throw ContentError(fileName, "grid", "has no rows");
  if (static_cast<int>(gridLines.size()) > kMaxRows)
    throw ContentError(fileName, "grid", "has " + std::to_string(gridLines.size()) + " rows, at most " +
                                             std::to_string(kMaxRows) + " fit");
  layout.rows = static_cast<int>(gridLines.size());
  // The first row sets the width that the others must match. `front()` is valid because a grid
  // without rows was refused above.
  layout.columns = static_cast<int>(gridLines.front().first.size());
  for (int r = 0; r < layout.rows; ++r) {
    const std::string& row = gridLines[r].first;
    std::string rowField = "grid row " + std::to_string(r + 1);
    if (row.empty()) throw ContentError(fileName, rowField, "is empty");
    if (static_cast<int>(row.size()) > kMaxColumns)
      throw ContentError(fileName, rowField, "has " + std::to_string(row.size()) + " cells, at most " +
                                                 std::to_string(kMaxColumns) + " fit the screen");
    if (static_cast<int>(row.size()) != layout.columns)
      throw ContentError(fileName, rowField, "has " + std::to_string(row.size()) + " cells, the first row has " +
                                                 std::to_string(layout.columns));
    for (int c = 0; c < layout.columns; ++c) {
      char ch = row[c];
      const Symbol* symbol = nullptr;
      // The legend has no character twice, so at most one entry matches.
      for (const Symbol& s : layout.legend)
        if (s.symbol == ch) symbol = &s;
      if (!symbol && ch == '.') continue;
      if (!symbol)
        throw ContentError(fileName, rowField + ", column " + std::to_string(c + 1),
                           std::string("'") + ch + "' is not in the legend");
      if (symbol->kind.empty()) continue;
      // Cells store column and row counted from 0, while the error messages above count from 1.
      // Empty places are not stored, so there may be fewer cells than rows times columns.
      layout.cells.push_back({c, r, symbol->kind, symbol->multiplier});
    }
  }
  if (layout.cells.empty()) throw ContentError(fileName, "grid", "holds no block");
  return layout;
}

// Checks the whole legend, including characters the grid does not use, and reports the line that
// Parse stored with the symbol.
void BossLayout::CheckKinds(const std::vector<BlockKind>& kinds, const std::string& fileName) const {
  for (const Symbol& symbol : legend) {
    if (symbol.kind.empty()) continue;
    bool known = false;
    for (const BlockKind& k : kinds) known = known || k.name == symbol.kind;
    if (!known)
      throw ContentError(fileName, LineField("legend", symbol.line),
                         "'" + symbol.kind + "' is not a block kind of blocks.json");
  }
}

Vector3 BossLayout::CellPosition(const Cell& cell) const {
  // With 8 columns, column 0 lies at (0 - 3.5) * 0.67 = -2.345 and column 7 at +2.345.
  float x = (static_cast<float>(cell.column) - static_cast<float>(columns - 1) * 0.5f) * kPitch;
  // The terms are the other way round than for x because rows count downwards while y grows
  // upwards: with 3 rows, row 0 lies at +0.67 and row 2 at -0.67.
  float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(cell.row)) * kPitch;
  return Vector3(x, y, 0);
}

int BossLayout::ModifiedCount() const {
  int n = 0;
  // A multiplier written as x1 is the same as none and does not count.
  for (const Cell& c : cells) n += c.multiplier > 1 ? 1 : 0;
  return n;
}

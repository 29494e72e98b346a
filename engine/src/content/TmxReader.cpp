// TMX reading. Every number read from the file is range-checked, sizes are bounded before allocating,
// and the first fault ends the read with a reason that names the element it came from.
#include "TmxReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <utility>

#include "TileDataDecoder.h"
#include "engine/FileUtils.h"

namespace eng {
namespace {

// Turns the XML of a TMX map into a TmxDescription: the map's own attributes come first, because
// layers and objects depend on its size, then a recursive walk over the child elements passes each
// group's accumulated layout down. A step that fails leaves a reason in m_fault and its false
// travels up, some callers putting the element's name in front. Tile and byte counters span all
// layers of one read. completeTilesetGeometry stands apart: it wants the sorted tilesets and their
// image sizes.
constexpr int kMaxGroupDepth = 16;
// A stored GID is 32 bits: the tile's number and its flip flags.
// 64 bits, not long: long is 32 bits in a 32-bit build (the web build) and could not hold every GID.
constexpr int64_t kMaxStoredGid = 0xFFFFFFFF;

// An integer attribute within [minimum, maximum]; `fallback` when absent.
bool integerAttribute(const pugi::xml_node& node, const char* name, int64_t minimum, int64_t maximum,
                      int64_t fallback, int64_t& out) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        // The fallback is not held to the range. Callers rely on it: with a minimum of 1 and a
        // fallback of 0, a result of 0 means that the attribute is absent.
        out = fallback;
        return true;
    }
    const char* text = attribute.value();
    char* end = nullptr;
    // strtoll saturates on overflow, so a number with too many digits lands outside the bounds the
    // callers pass and is refused below without a look at errno.
    const long long value = std::strtoll(text, &end, 10);
    // No digits at all leave end at text; anything after the number, as in "12px", leaves end
    // short of the terminator. Both are refused rather than read in part.
    if (end == text || *end != '\0' || value < minimum || value > maximum) return false;
    out = int64_t(value);
    return true;
}

bool realAttribute(const pugi::xml_node& node, const char* name, double fallback, double& out) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        out = fallback;
        return true;
    }
    const char* text = attribute.value();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // strtod accepts "inf" and "nan" and returns infinity on overflow, hence the finite check:
    // such a value would spread through every position computed from it.
    if (end == text || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string describe(const pugi::xml_node& node) {
    // Gives for example <layer name="Ground">, or just <layer> when the name is absent or empty;
    // pugixml returns an empty string, not null, for a missing attribute.
    std::string text = std::string("<") + node.name();
    if (const char* name = node.attribute("name").value(); *name)
        text += std::string(" name=\"") + name + "\"";
    return text + ">";
}

std::string numberText(double value) {
    return Value(value).asString();
}

}  // namespace

// Always returns false, so a check can end with "return fail(...)". A later call replaces the
// reason; callers that want to add context edit m_fault in place instead.
bool TmxReader::fail(std::string fault) {
    m_fault = std::move(fault);
    return false;
}

// Everything a previous read left behind is reset first, so one reader can serve several maps.
// `out` is assigned only at the very end and keeps its old contents on failure.
bool TmxReader::read(const std::string& xml, const std::string& path, TmxDescription& out) {
    m_folder = FileUtils::directoryOf(path);
    m_fault.clear();
    m_warnings.clear();
    m_tilesRead = 0;
    m_bytesDecoded = 0;
    // Looked at before parsing, so that a JSON map gets a helpful reason instead of a syntax
    // error. Empty or blank text skips this test and is left to the XML parser.
    const size_t firstCharacter = xml.find_first_not_of(" \t\r\n");
    if (firstCharacter != std::string::npos && (xml[firstCharacter] == '{' || xml[firstCharacter] == '['))
        return fail("only TMX maps are read, and this looks like a JSON map: save it as TMX in Tiled");
    // The nodes used from here on are handles into this document, so it has to outlive the whole
    // walk; what the description keeps is copied out of it.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return fail("malformed XML at byte " + std::to_string(parsed.offset) + ": " + parsed.description());
    const pugi::xml_node map = document.child("map");
    if (!map) return fail("no <map> element");
    // Filled locally, in this order: the layers take their default size, tile size and render
    // order from the map attributes, and objects need the map's height.
    TmxDescription description;
    if (!readMapAttributes(map, description) || !readProperties(map, description.properties) ||
        !readChildren(map, description, 0, GroupLayout()))
        return false;
    // Sorting brings equal first GIDs next to each other for the check below, and gives
    // completeTilesetGeometry the order it needs to cut each range at the next one.
    std::stable_sort(description.tilesets.begin(), description.tilesets.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    for (size_t i = 1; i < description.tilesets.size(); ++i)
        if (description.tilesets[i].firstGid == description.tilesets[i - 1].firstGid)
            return fail("two tilesets start at GID " + std::to_string(description.tilesets[i].firstGid));
    out = std::move(description);
    return true;
}

// Matches the exact spelling only; `out` is left alone when nothing matches.
bool TmxReader::readRenderOrder(const std::string& text, TileLayer::RenderOrder& out) {
    static const std::pair<const char*, TileLayer::RenderOrder> kOrders[] = {
        {"right-down", TileLayer::RenderOrder::RightDown},
        {"right-up", TileLayer::RenderOrder::RightUp},
        {"left-down", TileLayer::RenderOrder::LeftDown},
        {"left-up", TileLayer::RenderOrder::LeftUp}};
    for (const auto& [name, order] : kOrders)
        if (text == name) {
            out = order;
            return true;
        }
    return false;
}

bool TmxReader::readMapAttributes(const pugi::xml_node& map, TmxDescription& out) {
    const std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal")
        return fail("\"" + orientation + "\" maps are not supported (orthogonal only)");
    if (map.attribute("infinite").as_int(0) != 0) return fail("infinite maps are not supported");
    if (!readRenderOrder(map.attribute("renderorder").as_string("right-down"), out.renderOrder))
        return fail("renderorder \"" + std::string(map.attribute("renderorder").value()) +
                    "\" is not one of right-down, right-up, left-down and left-up");
    int64_t columns = 0, rows = 0, tileWidth = 0, tileHeight = 0;
    // Absent values come back as 0 and are caught by the explicit zero tests, so a missing size
    // and a bad one give the same reason.
    if (!integerAttribute(map, "width", 1, kMaxTilesPerLayer, 0, columns) ||
        !integerAttribute(map, "height", 1, kMaxTilesPerLayer, 0, rows) || columns == 0 || rows == 0)
        return fail("the map needs a width and a height of at least one tile");
    // Each side is at most 2^22, so the product is at most 2^44 and fits 64 bits. 4096 x 1024 is
    // exactly the limit; 4096 x 1025 is refused.
    if (columns * rows > kMaxTilesPerLayer)
        return fail("a map of " + std::to_string(columns) + " x " + std::to_string(rows) +
                    " tiles is too large");
    if (!integerAttribute(map, "tilewidth", 1, kMaxTileSide, 0, tileWidth) ||
        !integerAttribute(map, "tileheight", 1, kMaxTileSide, 0, tileHeight) || tileWidth == 0 ||
        tileHeight == 0)
        return fail("the map needs a tile width and height of 1 to " + std::to_string(kMaxTileSide));
    out.columns = int(columns);
    out.rows = int(rows);
    out.tileSize = Size(float(tileWidth), float(tileHeight));
    return true;
}

void TmxReader::warn(const std::string& warning) {
    // A linear search keeps each text once, so many objects with the same trait do not flood the
    // log.
    if (std::find(m_warnings.begin(), m_warnings.end(), warning) == m_warnings.end())
        m_warnings.push_back(warning);
}

void TmxReader::warnOfUnreadLayerLook(const pugi::xml_node& node) {
    if (node.attribute("parallaxx").as_double(1) != 1 || node.attribute("parallaxy").as_double(1) != 1)
        warn(describe(node) + ": its parallax factor is not applied (the layer scrolls with the map)");
    if (*node.attribute("tintcolor").value()) warn(describe(node) + ": its tint colour is not applied");
}

// Serves groups, tile layers and object groups alike: `out` is what `outer` gives combined with
// the node's own values, ready to be handed to its children.
bool TmxReader::readGroupLayout(const pugi::xml_node& node, const GroupLayout& outer, GroupLayout& out) {
    double opacity = 1, offsetX = 0, offsetY = 0;
    if (!realAttribute(node, "opacity", 1, opacity) || !realAttribute(node, "offsetx", 0, offsetX) ||
        !realAttribute(node, "offsety", 0, offsetY))
        return fail(describe(node) + " has a bad opacity or offset");
    out.offset = outer.offset + Vec2(float(offsetX), float(-offsetY));  // TMX offsets grow downwards
    // Clamped before multiplying, so no node can brighten what its groups dimmed: 0.5 inside a
    // group of 0.5 gives 0.25, and 3 inside it still gives 0.5.
    out.opacity = outer.opacity * float(std::clamp(opacity, 0.0, 1.0));
    out.visible = outer.visible && node.attribute("visible").as_int(1) != 0;
    warnOfUnreadLayerLook(node);
    return true;
}

// Groups leave no entry of their own: layers at every depth land in the same flat lists in
// document order, and a group survives only in the layout its members receive.
bool TmxReader::readChildren(const pugi::xml_node& parent, TmxDescription& out, int depth,
                             const GroupLayout& group) {
    // The map itself is depth 0, so 16 nested groups pass and the 17th fails. The limit bounds the
    // recursion, and with it the stack.
    if (depth > kMaxGroupDepth) return fail("layer groups nested too deep");
    // Element names not matched below are passed over without a warning.
    for (const pugi::xml_node& child : parent.children()) {
        const std::string name = child.name();
        if (name == "tileset") {
            if (out.tilesets.size() >= size_t(kMaxTilesets))
                return fail("more than " + std::to_string(kMaxTilesets) + " tilesets");
            Tileset tileset;
            if (!readTileset(child, m_folder, tileset)) return false;
            out.tilesets.push_back(std::move(tileset));
        } else if (name == "layer") {
            if (!readLayer(child, out, group)) return false;
        } else if (name == "objectgroup") {
            if (!readObjectGroup(child, out, group)) return false;
        } else if (name == "group") {
            GroupLayout inner;
            if (!readGroupLayout(child, group, inner) || !readChildren(child, out, depth + 1, inner))
                return false;
        } else if (name == "imagelayer") {
            // Added directly rather than through warn, so two image layers with the same name give
            // two lines.
            m_warnings.push_back("image layer \"" + std::string(child.attribute("name").value()) +
                                 "\" ignored");
        }
    }
    return true;
}

bool TmxReader::readTileset(const pugi::xml_node& node, const std::string& folder, Tileset& out) {
    int64_t firstGid = 0;
    // The upper bound is the largest number that leaves the flip flag bits clear; a higher first
    // GID could not be told from a flagged tile.
    if (!integerAttribute(node, "firstgid", 1, int64_t(~TileLayer::kFlagMask), 0, firstGid) || firstGid == 0)
        return fail(describe(node) + " needs a firstgid above 0");
    // The first GID comes from the map's element even for an external tileset, since it is the map
    // that assigns the range; the rest comes from the body.
    out.firstGid = uint32_t(firstGid);
    const char* source = node.attribute("source").value();
    if (!*source) return readTilesetBody(node, folder, out);

    // An external tileset: its images are relative to the .tsx file, not to the map.
    const std::string tsxPath = folder + source;
    if (!FileUtils::exists(tsxPath)) return fail("tileset file " + tsxPath + " not found");
    const std::optional<std::string> bytes = FileUtils::readFile(tsxPath);
    if (!bytes) return fail("tileset file " + tsxPath + " cannot be read");
    // Local to this call, which is enough because readTilesetBody copies what it keeps. The body
    // does not look at a source attribute, so one .tsx cannot lead on to another.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes->data(), bytes->size());
    if (!parsed) return fail("tileset file " + tsxPath + ": malformed XML: " + parsed.description());
    const pugi::xml_node tileset = document.child("tileset");
    if (!tileset) return fail("tileset file " + tsxPath + " has no <tileset> element");
    return readTilesetBody(tileset, FileUtils::directoryOf(tsxPath), out);
}

bool TmxReader::readTilesetBody(const pugi::xml_node& node, const std::string& folder, Tileset& out) {
    out.name = node.attribute("name").value();
    int64_t tileWidth = 0, tileHeight = 0, spacing = 0, margin = 0, tileCount = 0, columns = 0;
    if (!integerAttribute(node, "tilewidth", 1, kMaxTileSide, 0, tileWidth) ||
        !integerAttribute(node, "tileheight", 1, kMaxTileSide, 0, tileHeight) || tileWidth == 0 ||
        tileHeight == 0)
        return fail("tileset \"" + out.name + "\" needs a tile width and height of 1 to " +
                    std::to_string(kMaxTileSide));
    // These may be absent. A tile count or column count of 0 stands for "left out" and is filled
    // in later by completeTilesetGeometry.
    if (!integerAttribute(node, "spacing", 0, kMaxTileSide, 0, spacing) ||
        !integerAttribute(node, "margin", 0, kMaxTileSide, 0, margin) ||
        !integerAttribute(node, "tilecount", 0, kMaxTilesPerLayer, 0, tileCount) ||
        !integerAttribute(node, "columns", 0, kMaxTilesPerLayer, 0, columns))
        return fail("tileset \"" + out.name + "\" has a bad spacing, margin, tile count or column count");
    out.tileSize = Size(float(tileWidth), float(tileHeight));
    out.spacing = int(spacing);
    out.margin = int(margin);
    out.tileCount = uint32_t(tileCount);
    out.columns = int(columns);
    if (const pugi::xml_node offset = node.child("tileoffset")) {
        double x = 0, y = 0;
        if (!realAttribute(offset, "x", 0, x) || !realAttribute(offset, "y", 0, y))
            return fail("tileset \"" + out.name + "\" has a bad tile offset");
        out.drawOffset = Vec2(float(x), float(-y));  // TMX offsets grow downwards
    }
    const pugi::xml_node image = node.child("image");
    if (!image || !*image.attribute("source").value())
        return fail("tileset \"" + out.name + "\" has no image (image collections are not supported)");
    out.imagePath = folder + image.attribute("source").value();
    if (const char* trans = image.attribute("trans").value(); *trans) {
        const char* digits = *trans == '#' ? trans + 1 : trans;
        char* end = nullptr;
        // The digits are checked after the conversion: six characters, all consumed. The narrowing
        // casts below then keep one byte each, so ff8000 becomes 255, 128, 0.
        const unsigned long rgb = std::strtoul(digits, &end, 16);
        if (std::strlen(digits) != 6 || *end != '\0')
            return fail("tileset \"" + out.name + "\" has a transparent colour \"" + trans +
                        "\" that is no colour (six hex digits, as ff00ff)");
        out.transparentColour = Color4B{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    }
    // An absent size stays 0. No column or tile count can be worked out from it until the caller
    // has put the real size in.
    int64_t imageWidth = 0, imageHeight = 0;
    if (!integerAttribute(image, "width", 0, 1L << 16, 0, imageWidth) ||
        !integerAttribute(image, "height", 0, 1L << 16, 0, imageHeight))
        return fail("tileset \"" + out.name + "\" has a bad image size");
    out.imageSize = Size(float(imageWidth), float(imageHeight));
    return true;
}

// Needs tilesets sorted by first GID without duplicates, as read leaves them. Columns and counts
// given by the file are kept, except that a count may be cut at the next tileset.
void TmxReader::completeTilesetGeometry(std::vector<Tileset>& tilesets) {
    for (size_t i = 0; i < tilesets.size(); ++i) {
        Tileset& tileset = tilesets[i];
        // The steps are at least 1 for tilesets that were read here, because tile sides start at 1
        // and spacing at 0; the divisions below depend on that.
        const int stepX = int(tileset.tileSize.width) + tileset.spacing;
        const int stepY = int(tileset.tileSize.height) + tileset.spacing;
        // n tiles have only n - 1 gaps, so one spacing is added before dividing. An image 138 wide
        // with margin 2, spacing 2 and tiles of 32 gives (138 - 4 + 2) / 34 = 4. The max turns a
        // margin larger than the image into 0.
        const int fitX =
            std::max(0, (int(tileset.imageSize.width) - 2 * tileset.margin + tileset.spacing) / stepX);
        const int fitY =
            std::max(0, (int(tileset.imageSize.height) - 2 * tileset.margin + tileset.spacing) / stepY);
        if (tileset.columns == 0) tileset.columns = fitX;
        // No more than a tilecount attribute may give: a 65536-pixel image of 1-pixel tiles holds 2^32.
        const uint64_t fit = uint64_t(fitX) * uint64_t(fitY);
        if (tileset.tileCount == 0) tileset.tileCount = uint32_t(std::min<uint64_t>(fit, kMaxTilesPerLayer));
        // The unsigned subtraction cannot wrap because of the sort. With first GIDs 1 and 101, a
        // count of 120 is cut to 100, so each GID belongs to one tileset; the last one has no such
        // limit.
        if (i + 1 < tilesets.size())
            tileset.tileCount = std::min(tileset.tileCount, tilesets[i + 1].firstGid - tileset.firstGid);
    }
}

// The layer is built locally and appended only once every part has been read.
bool TmxReader::readLayer(const pugi::xml_node& node, TmxDescription& out, const GroupLayout& group) {
    if (out.layers.size() >= size_t(kMaxLayers))
        return fail("more than " + std::to_string(kMaxLayers) + " tile layers");
    TileLayer::Description layer;
    layer.name = node.attribute("name").value();
    int64_t columns = 0, rows = 0;
    // A layer without a size of its own takes the map's. The product is formed in 64 bits, as for
    // the map.
    if (!integerAttribute(node, "width", 1, kMaxTilesPerLayer, out.columns, columns) ||
        !integerAttribute(node, "height", 1, kMaxTilesPerLayer, out.rows, rows) ||
        columns * rows > kMaxTilesPerLayer)
        return fail(describe(node) + " has a bad or too large size");
    // Checked before the data are decoded: nothing is allocated for a map past its budget.
    if (m_tilesRead + columns * rows > kMaxTilesPerMap)
        return fail(describe(node) + " takes the map past " + std::to_string(kMaxTilesPerMap) +
                    " tiles over all its layers");
    m_tilesRead += columns * rows;
    layer.columns = int(columns);
    layer.rows = int(rows);
    layer.mapTileSize = out.tileSize;
    layer.renderOrder = out.renderOrder;
    // The look is split: opacity goes into the layer's description, visibility and offset into
    // layerLayouts.
    GroupLayout look;
    if (!readGroupLayout(node, group, look)) return false;
    layer.opacity = look.opacity;
    const pugi::xml_node data = node.child("data");
    if (!data) return fail(describe(node) + " has no <data>");
    if (!readLayerData(data, size_t(columns * rows), layer.gids)) {
        // readLayerData knows only the <data> element, so the layer's name is put in front of its
        // reason here.
        m_fault = describe(node) + ": " + m_fault;
        return false;
    }
    if (!readProperties(node, layer.properties)) return false;
    // Both lists grow together, with no failure possible between them, so that index i means the
    // same layer in each.
    out.layerLayouts.push_back({look.visible, look.offset});
    out.layers.push_back(std::move(layer));
    return true;
}

// Three forms are handled: CSV, base64 with optional compression, and plain <tile> elements. The
// decoders write their reason straight into m_fault. Only base64 counts against the decoded byte
// budget.
bool TmxReader::readLayerData(const pugi::xml_node& data, size_t tileCount, std::vector<uint32_t>& gids) {
    if (data.child("chunk")) return fail("chunked (infinite) data is not supported");
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    if (encoding == "csv") return TileDataDecoder::decodeCsv(data.child_value(), tileCount, gids, m_fault);
    if (encoding == "base64") {
        const size_t budgetLeft = kMaxDecodedBytesPerMap - m_bytesDecoded;
        size_t decoded = 0;
        if (!TileDataDecoder::decodeBase64(data.child_value(), compression, tileCount, budgetLeft, gids,
                                           decoded, m_fault))
            return false;
        // Counts on the decoder not reporting more than budgetLeft; otherwise the unsigned
        // subtraction above would wrap for the next layer and lift the limit.
        m_bytesDecoded += decoded;
        return true;
    }
    if (!encoding.empty()) return fail("unsupported encoding \"" + encoding + "\"");
    // Plain XML: one <tile gid="…"/> per tile.
    gids.clear();
    gids.reserve(tileCount);
    for (const pugi::xml_node& tile : data.children("tile")) {
        // Tested before the push, so surplus elements end the read at once instead of growing the
        // vector past its reservation.
        if (gids.size() == tileCount) return fail("more <tile> elements than the layer holds");
        int64_t gid = 0;
        if (!integerAttribute(tile, "gid", 0, kMaxStoredGid, 0, gid))
            return fail("a bad tile gid \"" + std::string(tile.attribute("gid").value()) + "\"");
        // The flip flags stay in the GID here; for objects, readObject strips them.
        gids.push_back(uint32_t(gid));
    }
    if (gids.size() != tileCount)
        return fail(std::to_string(gids.size()) + " <tile> elements, the layer holds " +
                    std::to_string(tileCount));
    return true;
}

bool TmxReader::readObjectGroup(const pugi::xml_node& node, TmxDescription& out, const GroupLayout& group) {
    // Needed to turn y around: TMX measures down from the map's top, the objects up from its
    // bottom.
    const float mapHeight = float(out.rows) * out.tileSize.height;
    GroupLayout look;
    if (!readGroupLayout(node, group, look)) return false;
    std::vector<ValueMap> objects;
    for (const pugi::xml_node& object : node.children("object")) {
        ValueMap dictionary;
        // Declared in the loop so that the merged object stays alive while readObject works on it;
        // without a template it stays empty and the map's own node is read.
        pugi::xml_document merged;
        const bool fromTemplate = *object.attribute("template").value();
        if (fromTemplate && !mergeTemplate(object, merged)) {
            m_fault = describe(node) + ", " + m_fault;
            return false;
        }
        if (!readObject(fromTemplate ? merged.first_child() : object, mapHeight, look.offset, dictionary)) {
            m_fault = describe(node) + ", " + m_fault;
            return false;
        }
        objects.push_back(std::move(dictionary));
    }
    ValueMap properties;
    if (!readProperties(node, properties)) return false;
    out.objectGroups.emplace_back(node.attribute("name").value(), std::move(objects), std::move(properties));
    return true;
}

bool TmxReader::mergeTemplate(const pugi::xml_node& node, pugi::xml_document& merged) {
    const std::string path = m_folder + node.attribute("template").value();
    const std::optional<std::string> bytes =
        FileUtils::exists(path) ? FileUtils::readFile(path) : std::nullopt;
    if (!bytes) return fail("object " + describe(node) + ": template file " + path + " cannot be read");
    pugi::xml_document document;
    // A file that does not parse and one without an object both end as an empty node and share one
    // reason.
    const pugi::xml_node object = document.load_buffer(bytes->data(), bytes->size())
                                      ? document.child("template").child("object")
                                      : pugi::xml_node();
    if (!object) return fail("object " + describe(node) + ": template file " + path + " holds no <object>");
    // A deep copy into the caller's document, because the template's document is gone when this
    // returns.
    pugi::xml_node result = merged.append_copy(object);
    // The instance overrides attribute by attribute: a template with width 32 and an instance with
    // only x 64 give an object with both. The template attribute is left out of the result.
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (std::string(attribute.name()) == "template") continue;
        pugi::xml_attribute target = result.attribute(attribute.name());
        if (!target) target = result.append_attribute(attribute.name());
        target.set_value(attribute.value());
    }
    // The instance's properties after the template's, so that they win.
    pugi::xml_node properties = result.child("properties");
    if (!properties) properties = result.append_child("properties");
    // Same names may now occur twice; readProperties assigns in order, so the last one, the
    // instance's, is what remains.
    for (const pugi::xml_node& property : node.child("properties").children("property"))
        properties.append_copy(property);
    if (result.attribute("gid"))
        warn("object " + describe(node) +
             ": a tile template's gid is read against the map's tilesets, not "
             "the template's own");
    return true;
}

void TmxReader::warnOfUnreadObjectParts(const pugi::xml_node& node, const std::string& what) {
    for (const char* shape : {"polygon", "polyline"})
        if (node.child(shape))
            warn(what + ": its " + shape + " points are not read, only its position (draw a rectangle)");
    if (node.attribute("rotation").as_double(0) != 0)
        warn(what + ": it is rotated by " + node.attribute("rotation").value() +
             " degrees, which the game does not apply (it lays out the rectangle unrotated)");
    // Read as unsigned 64 bits because a GID with its top flag set does not fit a signed 32-bit
    // integer.
    if (uint32_t(node.attribute("gid").as_ullong(0)) & TileLayer::kFlagMask)
        warn(what + ": the flip flags of its tile are not applied");
}

// Fills `object` in layers, later ones overwriting: custom properties, the descriptive attributes,
// then GID, position and size. For a map 320 high, an object at y 64 with height 32 gets a lower
// edge at 224, or at 256 if it is a tile object.
bool TmxReader::readObject(const pugi::xml_node& node, float mapHeightInPoints, Vec2 offset,
                           ValueMap& object) {
    double x = 0, y = 0, width = 0, height = 0;
    if (!realAttribute(node, "x", 0, x) || !realAttribute(node, "y", 0, y) ||
        !realAttribute(node, "width", 0, width) || !realAttribute(node, "height", 0, height))
        return fail("object " + describe(node) + " has a coordinate that is no number");
    // Properties first, so the object's own attributes win over custom properties of the same name.
    if (!readProperties(node, object)) return false;
    // Only attributes that are present are written, so a custom property called "type", say,
    // stands when the object has none of its own.
    for (const char* name : {"id", "name", "type", "rotation", "visible"})
        if (const pugi::xml_attribute attribute = node.attribute(name))
            object[name] = Value(attribute.value());
    // Newer editors call the type "class".
    if (!node.attribute("type") && node.attribute("class"))
        object["type"] = Value(node.attribute("class").value());
    // TMX gives the top-left corner, y down; tile objects give their bottom-left corner.
    double lowerY = mapHeightInPoints - y - height;
    if (node.attribute("gid")) {
        int64_t gid = 0;
        if (!integerAttribute(node, "gid", 0, kMaxStoredGid, 0, gid))
            return fail("object " + describe(node) + " has a bad gid");
        // The flags are removed so that the number can be matched directly against the tilesets'
        // GID ranges.
        object["gid"] = Value(std::to_string(uint32_t(gid) & ~TileLayer::kFlagMask));
        lowerY = mapHeightInPoints - y;
    }
    warnOfUnreadObjectParts(node,
                            "object " + std::string(node.attribute("id").value()) + " " + describe(node));
    // The offset already points up, so it is added to both axes. Position and size are written
    // even when the file omits them, as 0.
    object["x"] = Value(numberText(x + offset.x));
    object["y"] = Value(numberText(lowerY + offset.y));
    object["width"] = Value(numberText(width));
    object["height"] = Value(numberText(height));
    return true;
}

// Adds to what the map already holds, and a repeated name takes the later value. The declared type
// of a property is not looked at: each value is stored as text.
bool TmxReader::readProperties(const pugi::xml_node& node, ValueMap& properties) {
    for (const pugi::xml_node& property : node.child("properties").children("property")) {
        const char* name = property.attribute("name").value();
        if (!*name) return fail("a property without a name in " + describe(node));
        // Multi-line strings are stored as the element's text instead of a value attribute.
        const pugi::xml_attribute value = property.attribute("value");
        // The attribute's presence decides, not its content: value="" gives an empty string and
        // does not fall back to the element's text.
        properties[name] = Value(std::string(value ? value.value() : property.child_value()));
    }
    return true;
}

}  // namespace eng

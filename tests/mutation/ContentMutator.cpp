/*
 * Makes one damaged version of one content file, chosen entirely by a seed and an index. The
 * constructor parses the files once and gathers their type names; Make then draws a file, flattens
 * its tree into a list of nodes, rolls a weighted kind of damage and calls its maker. Tree makers
 * select candidate nodes, edit a copy of the document and leave the new text in the shared Work.
 * Makers draw from the same random sequence, so adding, removing or reordering a draw changes
 * which damage a seed and index stand for.
 */
#include "ContentMutator.h"

#include <algorithm>
#include <functional>
#include <set>

namespace Mutation {
namespace {

using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;

// A placeholder string swapped for raw text after dumping: raw text may be
// what the JSON library refuses to hold (1e999, NaN, nesting deeper than it
// can print).
const std::string Placeholder = "@@mutation@@";

// A SplitMix64 generator: a counter with a fixed odd step whose value is scrambled on the way out.
// Seeding it from seed and index together lets a single case be made again without running those
// before it.
class CaseRandom {
public:
    CaseRandom(uint64_t seed, uint64_t index)
        : _state(seed * 0x9E3779B97F4A7C15ull ^ (index + 0x632BE59BD9B4E019ull)) {
        // Two draws are discarded before the first use; changing their number would change the
        // cases of existing seeds.
        Next();
        Next();
    }

    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // An empty range gives 0 without drawing, so it does not move the sequence on.
    std::size_t Below(std::size_t count) { return count == 0 ? 0 : static_cast<std::size_t>(Next() % count); }
    // Chance(30) holds for the draws 0 to 29 out of 0 to 99.
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
    // The list must not be empty, because Below would then give index 0. The result refers into
    // the list, which has to outlive it.
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(items.size())];
    }

private:
    uint64_t _state;
};

// Value points into the parsed source document, so a node is good only while that document stays
// put and unchanged. Makers therefore edit a copy and find the place again through At.
struct Node {
    Pointer At;
    const Json* Value = nullptr;
    std::string Key;        // the member's name; empty for array elements and the root
    std::string ParentKey;  // for an array element, the name of the member holding the array
    bool InArray = false;
    bool SceneObject = false;  // a template's root or one of its children
};

// Lists a value before its contents, so the document's root is at index 0 and makers can skip it
// by starting at 1. For {"root": {"children": [{}]}} the paths are "", "/root", "/root/children"
// and "/root/children/0"; the second and the last are scene objects.
void Walk(const Json& value, const Pointer& at, Node node, std::vector<Node>& nodes) {
    node.At = at;
    node.Value = &value;
    nodes.push_back(node);
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            Node child;
            child.Key = key;
            // Only a member "root" at the top of the document counts; one deeper down is ordinary
            // data.
            child.SceneObject = key == "root" && at.empty() && member.is_object();
            Walk(member, at / key, child, nodes);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            Node child;
            child.InArray = true;
            // An array directly inside another array has an empty Key, so its elements get an
            // empty ParentKey.
            child.ParentKey = node.Key;
            child.SceneObject = node.Key == "children" && value[i].is_object();
            Walk(value[i], at / i, child, nodes);
        }
    }
}

// Leaves out the document's root, which has no parent to delete it from. The nodes are copied, so
// the selection does not depend on the list it came from.
std::vector<Node> Select(const std::vector<Node>& nodes, const std::function<bool(const Node&)>& wanted) {
    std::vector<Node> selected;
    for (const Node& node : nodes) {
        if (!node.At.empty() && wanted(node)) {
            selected.push_back(node);
        }
    }
    return selected;
}

// A text of 61 bytes is already cut to its first 40 plus its length, which keeps a string of a
// megabyte out of the description.
std::string Shortened(const std::string& text) {
    if (text.size() <= 60) {
        return text;
    }
    return text.substr(0, 40) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Gives a complete JSON literal, with quotes and escapes, ready to be passed on as raw text.
std::string Quoted(const std::string& text) {
    return Json(text).dump();
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// "units/ball.json" gives "units"; a path without a slash gives an empty string.
std::string Folder(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash);
}

// One mutation being made: the file's tree, candidates in it, and the result.
struct Work {
    // The reference members lead to objects held by Make and by the mutator, so a Work must not
    // outlive the call that built it.
    CaseRandom& Random;
    const std::string& File;
    const std::string& Text;
    const Json& Original;
    bool Parsed;
    const std::vector<std::string>& Files;
    const std::vector<std::string>& Referrers;
    const std::vector<std::string>& TypeNames;
    std::vector<Node> Nodes;
    std::set<std::string> ObjectPaths;  // paths of the template's objects from its root
    ContentMutation Result;

    bool IsTemplate() const { return Parsed && Original.is_object() && Original.contains("root"); }

    // Replaces the value at `at` with raw JSON text.
    void SetRaw(const Pointer& at, const std::string& raw) {
        Json document = Original;
        document[at] = Placeholder;
        Finish(document, raw);
    }
    // Adds raw JSON text as a member or as an array element.
    void AddRaw(const Pointer& object, const std::string& key, const std::string& raw) {
        // A member that already has this key is overwritten, so the same call serves to add and to
        // replace.
        Json document = Original;
        document[object][key] = Placeholder;
        Finish(document, raw);
    }
    // The index may run from 0 to the array's size; 0 puts the new element in front.
    void InsertRaw(const Pointer& array, std::size_t index, const std::string& raw) {
        Json document = Original;
        Json& target = document[array];
        target.insert(target.begin() + static_cast<std::ptrdiff_t>(index), Placeholder);
        Finish(document, raw);
    }
    // The placeholder is replaced together with its quotes: {"hp": "@@mutation@@"} and the raw
    // text 1e999 give {"hp": 1e999}. When raw is not empty, the document must hold the
    // placeholder. The whole text is printed anew with an indent of 2, in the original member
    // order, so white space may differ from the source as well.
    void Finish(const Json& document, const std::string& raw = "") {
        Result.Text = document.dump(2);
        if (!raw.empty()) {
            const std::string quoted = Quoted(Placeholder);
            Result.Text.replace(Result.Text.find(quoted), quoted.size(), raw);
        }
        Result.Text += "\n";
    }

    // Goes by the ending alone, whether or not such a file exists. The members "name" and "type"
    // are excluded, since their strings are labels.
    bool IsFileReference(const Node& node) const {
        return node.Value->is_string() && node.Key != "name" && node.Key != "type" &&
               node.Value->get_ref<const std::string&>().ends_with(".json");
    }
    // A known path counts in any form; otherwise a slash is needed. "Body/Wheel" passes even if
    // this template has no such object, while a bare "Wheel" must be in ObjectPaths. Strings that
    // end in ".json" or start with '#' fail the second test.
    bool IsObjectReference(const Node& node) const {
        if (!node.Value->is_string() || node.Key == "name" || node.Key == "type" || node.Key == "template") {
            return false;
        }
        const auto& text = node.Value->get_ref<const std::string&>();
        return ObjectPaths.count(text) != 0 ||
               (text.find('/') != std::string::npos && !text.ends_with(".json") && !text.starts_with("#"));
    }
};

// The root's own name is not part of a path: a child "Body" holding "Wheel" gives "Body" and
// "Body/Wheel". A child without a string as its name is skipped along with what lies below it, and
// siblings of the same name share one entry.
void CollectObjectPaths(const Json& object, const std::string& prefix, std::set<std::string>& paths) {
    if (!object.is_object() || !object.contains("children") || !object["children"].is_array()) {
        return;
    }
    for (const Json& child : object["children"]) {
        if (child.is_object() && child.contains("name") && child["name"].is_string()) {
            const std::string path = prefix + child["name"].get<std::string>();
            paths.insert(path);
            CollectObjectPaths(child, path + "/", paths);
        }
    }
}

using Maker = bool (*)(Work&);

// The kept length runs from 0 to size - 1, so at least one byte goes and the file may end up
// empty. Losing no more than trailing white space leaves the JSON valid.
bool Truncation(Work& work) {
    if (work.Text.empty()) {
        return false;
    }
    const std::size_t kept = work.Random.Below(work.Text.size());
    work.Result.Where = "byte " + std::to_string(kept);
    work.Result.Detail =
        "kept " + std::to_string(kept) + " of " + std::to_string(work.Text.size()) + " bytes";
    work.Result.Text = work.Text.substr(0, kept);
    return true;
}

bool ByteFlip(Work& work) {
    if (work.Text.empty()) {
        return false;
    }
    // The length 16 is given explicitly because the list starts with a zero byte, at which a plain
    // C string would end.
    static const std::string Replacements = std::string("\0\"{}[],:\\\xff\xc3 0-e.", 16);
    work.Result.Text = work.Text;
    const std::size_t count = 1 + work.Random.Below(3);
    for (std::size_t i = 0; i < count; ++i) {
        // Positions are drawn independently; if two fall on the same byte, the later one wins,
        // while Detail lists both.
        const std::size_t at = work.Random.Below(work.Text.size());
        const char byte = work.Random.Chance(50) ? Replacements[work.Random.Below(Replacements.size())]
                                                 : static_cast<char>(work.Random.Below(256));
        work.Result.Text[at] = byte;
        char shown[32];
        // The cast to unsigned char keeps a byte such as 0xff from being printed with its sign
        // extended. Separator, a position of up to 20 digits, "=0x" and two digits need 27
        // characters, which fit the buffer.
        std::snprintf(shown, sizeof shown, "%s%zu=0x%02x", i == 0 ? "" : ", ", at,
                      static_cast<unsigned char>(byte));
        work.Result.Detail += shown;
    }
    work.Result.Where = "bytes";
    return true;
}

// Needs no tree and succeeds for any file, so the search in Make finds an answer here at the
// latest. The text stays empty; Removed carries the damage.
bool FileRemoved(Work& work) {
    work.Result.Removed = true;
    return true;
}

bool DeletedMember(Work& work) {
    auto members = Select(work.Nodes, [](const Node& node) { return !node.InArray; });
    if (members.empty()) {
        return false;
    }
    const Node& member = work.Random.Pick(members);
    Json document = work.Original;
    // Nodes outside arrays, apart from the excluded root, are object members, so the parent is an
    // object and can erase by key.
    document[member.At.parent_pointer()].erase(member.Key);
    work.Result.Where = member.At.to_string();
    work.Finish(document);
    return true;
}

// The last part of an element's path is its index as text: "/root/components/2" erases the third
// entry of "/root/components". The caller must pass array elements only, or the conversion to a
// number would fail.
bool DeleteElement(Work& work, const std::vector<Node>& elements) {
    if (elements.empty()) {
        return false;
    }
    const Node& element = work.Random.Pick(elements);
    Json document = work.Original;
    Json& array = document[element.At.parent_pointer()];
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(std::stoul(element.At.back())));
    work.Result.Where = element.At.to_string();
    work.Finish(document);
    return true;
}

bool DeletedComponent(Work& work) {
    return DeleteElement(work, Select(work.Nodes, [](const Node& node) {
                             return node.InArray && node.ParentKey == "components";
                         }));
}

bool DeletedElement(Work& work) {
    return DeleteElement(work, Select(work.Nodes, [](const Node& node) { return node.InArray; }));
}

bool WrongType(Work& work) {
    // A single node means that the document is just its root, which is not replaced.
    if (work.Nodes.size() < 2) {
        return false;
    }
    static const std::vector<std::string> Values = {"null",       "true",        "\"text\"", "7",
                                                    "-3.5",       "[]",          "{}",       "[1, 2, 3]",
                                                    "{\"x\": 1}", "\"#zzzzzz\"", "[\"a\"]"};
    const Node& node = work.Nodes[1 + work.Random.Below(work.Nodes.size() - 1)];
    std::vector<std::string> choices;
    for (const std::string& value : Values) {
        // The library's type() tells unsigned, negative and fractional numbers apart, so a 7 is
        // not offered for a 5, but -3.5 is. The list spans several types, so some choice is left
        // for any node.
        if (Json::parse(value).type() != node.Value->type()) {
            choices.push_back(value);
        }
    }
    const std::string& raw = work.Random.Pick(choices);
    work.Result.Where = node.At.to_string();
    work.Result.Detail = raw;
    work.SetRaw(node.At, raw);
    return true;
}

// Kept as text because several entries are not valid JSON or do not fit a double. Others lie at
// the edges of number types: 2147483647 is the largest signed 32-bit integer and the next entry is
// one more, while 9223372036854775808 is one more than the largest signed 64-bit integer.
const std::vector<std::string>& BadNumbers() {
    static const std::vector<std::string> Numbers = {"NaN",
                                                     "Infinity",
                                                     "1e999",
                                                     "-1e999",
                                                     "1e308",
                                                     "-1e308",
                                                     "3e38",
                                                     "-3e38",
                                                     "1e30",
                                                     "1e9",
                                                     "1e6",
                                                     "1e4",
                                                     "-1",
                                                     "-1000",
                                                     "0",
                                                     "-0",
                                                     "1e-45",
                                                     "0.5",
                                                     "1e-320",
                                                     "2147483647",
                                                     "2147483648",
                                                     "-2147483649",
                                                     "9223372036854775808",
                                                     "99999999999999999999"};
    return Numbers;
}

bool BadNumber(Work& work) {
    auto numbers = Select(work.Nodes, [](const Node& node) { return node.Value->is_number(); });
    if (numbers.empty()) {
        return false;
    }
    const Node& number = work.Random.Pick(numbers);
    const std::string& raw = work.Random.Pick(BadNumbers());
    work.Result.Where = number.At.to_string();
    work.Result.Detail = raw;
    work.SetRaw(number.At, raw);
    return true;
}

// Takes arrays of at least two entries that are all numbers and fills them with a single bad one:
// [1, 2, 3] may become [1e30, 1e30, 1e30]. The length stays the same, so a check of the size alone
// does not catch it.
bool BadVector(Work& work) {
    auto vectors = Select(work.Nodes, [](const Node& node) {
        return node.Value->is_array() && node.Value->size() >= 2 &&
               std::all_of(node.Value->begin(), node.Value->end(),
                           [](const Json& item) { return item.is_number(); });
    });
    if (vectors.empty()) {
        return false;
    }
    const Node& vector = work.Random.Pick(vectors);
    const std::string& number = work.Random.Pick(BadNumbers());
    std::string raw = "[";
    for (std::size_t i = 0; i < vector.Value->size(); ++i) {
        raw += (i == 0 ? "" : ", ") + number;
    }
    raw += "]";
    work.Result.Where = vector.At.to_string();
    work.Result.Detail = raw;
    work.SetRaw(vector.At, raw);
    return true;
}

bool BadTransform(Work& work) {
    auto objects = Select(work.Nodes, [](const Node& node) { return node.SceneObject; });
    if (objects.empty()) {
        return false;
    }
    // The root's pose scales and moves all of the level or unit.
    const Node& object = work.Random.Chance(30) ? objects.front() : work.Random.Pick(objects);
    // The values mix right shapes with extreme numbers and wrong shapes, such as two or four
    // entries for a scale. A field and then a value are drawn, so a value in a short list comes up
    // more often than one in a long list.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> Fields = {
        {"scale",
         {"0", "1e30", "-1", "1e-30", "[0, 0, 0]", "[1e30, 1e30, 1e30]", "[1, 0, 1]", "[1e999, 1, 1]",
          "[-1, 1, 1]", "[1, 2]", "[1, 1, 1, 1]"}},
        {"position", {"[1e30, 0, 0]", "[0, -1e30, 0]", "[3e38, 3e38, 3e38]", "[1e999, 0, 0]", "[0, 0]", "0"}},
        {"rotation", {"[1e30, 0, 0]", "[0, 1e20, 0]", "[1e999, 0, 0]", "[0, 0, 0, 1]"}},
        {"layer", {"-1", "32", "1e9", "0.5"}},
        {"active", {"0", "\"yes\""}}};
    const auto& [field, values] = work.Random.Pick(Fields);
    const std::string& raw = work.Random.Pick(values);
    work.Result.Where = (object.At / field).to_string();
    work.Result.Detail = raw;
    // The field need not be there before; an object without a "layer", say, gains one.
    work.AddRaw(object.At, field, raw);
    return true;
}

bool EmptyList(Work& work) {
    auto arrays =
        Select(work.Nodes, [](const Node& node) { return node.Value->is_array() && !node.Value->empty(); });
    if (arrays.empty()) {
        return false;
    }
    const Node& array = work.Random.Pick(arrays);
    work.Result.Where = array.At.to_string();
    work.SetRaw(array.At, "[]");
    return true;
}

bool EmptyValue(Work& work) {
    auto values = Select(work.Nodes, [](const Node& node) {
        // The library's empty() is false for any string, even "", so strings need the second test
        // to leave out those that are already empty.
        return (node.Value->is_string() || node.Value->is_object()) && !node.Value->empty() &&
               !(node.Value->is_string() && node.Value->get_ref<const std::string&>().empty());
    });
    if (values.empty()) {
        return false;
    }
    const Node& value = work.Random.Pick(values);
    const std::string raw = value.Value->is_string() ? "\"\"" : "{}";
    work.Result.Where = value.At.to_string();
    work.Result.Detail = raw;
    work.SetRaw(value.At, raw);
    return true;
}

// Replaces a reference with a broken spelling of it. For "units/ball.json" the choices include
// "units/missing.json", "units/ball.JSON", the bare folder "units" and
// "units/../../units/ball.json", which climbs out of the folder that paths start from. Object
// references get their own list, with an unknown child, an empty string and stray slashes.
bool MissingReference(Work& work) {
    auto references = Select(work.Nodes, [&](const Node& node) {
        return work.IsFileReference(node) || work.IsObjectReference(node);
    });
    if (references.empty()) {
        return false;
    }
    const Node& reference = work.Random.Pick(references);
    const std::string& target = reference.Value->get_ref<const std::string&>();
    std::vector<std::string> broken;
    if (work.IsFileReference(reference)) {
        const std::string folder = Folder(target);
        // Cutting 5 characters removes ".json", which IsFileReference has just confirmed to be
        // there.
        const std::string stem = target.substr(0, target.size() - 5);
        broken = {folder + "/missing.json",
                  "missing.json",
                  "../" + target,
                  "/" + target,
                  target + "/",
                  folder + "/",
                  stem + ".JSON",
                  stem,
                  folder,
                  ".",
                  folder + "/../../" + target};
    } else {
        broken = {target + "/Missing", "Missing",    "",           "/",
                  "../" + target,      target + "/", "/" + target, target + "/.."};
    }
    const std::string& raw = Quoted(work.Random.Pick(broken));
    work.Result.Where = reference.At.to_string();
    work.Result.Detail = raw;
    work.SetRaw(reference.At, raw);
    return true;
}

// The new target exists but is a different file, so a check for existence alone does not notice.
// It is drawn from the other content files whatever their type, and may be of the type expected.
bool WrongFile(Work& work) {
    auto references = Select(work.Nodes, [&](const Node& node) { return work.IsFileReference(node); });
    if (references.empty()) {
        return false;
    }
    const Node& reference = work.Random.Pick(references);
    std::vector<std::string> others;
    for (const std::string& file : work.Files) {
        if (file != reference.Value->get_ref<const std::string&>()) {
            others.push_back(file);
        }
    }
    const std::string raw = Quoted(work.Random.Pick(others));
    work.Result.Where = reference.At.to_string();
    work.Result.Detail = raw;
    work.SetRaw(reference.At, raw);
    return true;
}

bool CyclicReference(Work& work) {
    // Naming itself, or a file that already names it, closes a loop.
    std::vector<std::string> closers = work.Referrers;
    closers.push_back(work.File);
    const std::string& closer = work.Random.Pick(closers);
    auto references = Select(work.Nodes, [&](const Node& node) { return work.IsFileReference(node); });
    // A template gets a new child that is an instance of the closing file: in 70 of 100 cases if
    // it has file references, otherwise whenever this maker runs. The remaining cases redirect an
    // existing reference.
    if (work.IsTemplate() && (references.empty() || work.Random.Chance(70))) {
        auto objects = Select(work.Nodes, [](const Node& node) {
            return node.SceneObject && !node.Value->contains("instance");
        });
        if (objects.empty()) {
            return false;
        }
        const Node& object = work.Random.Pick(objects);
        Json document = work.Original;
        // Indexing creates a null member if the object has no "children", and the test below then
        // turns it into an array.
        Json& children = document[object.At]["children"];
        if (!children.is_array()) {
            children = Json::array();
        }
        // The library reads a list of pairs that start with a string as an object, so this adds
        // one child with two members.
        children.push_back(Json{{"instance", closer}, {"name", "Cycle"}});
        work.Result.Where = (object.At / "children").to_string();
        work.Result.Detail = "instance of " + closer;
        work.Finish(document);
        return true;
    }
    if (references.empty()) {
        return false;
    }
    const Node& reference = work.Random.Pick(references);
    work.Result.Where = reference.At.to_string();
    work.Result.Detail = Quoted(closer);
    work.SetRaw(reference.At, Quoted(closer));
    return true;
}

// Two forms of depth: a chain of nested scene objects, or a plain value replaced with bare arrays
// or objects. At depth 2 the chain is {"name": "N", "children": [{"name": "N", "children":
// [{"name": "Leaf"}]}]}, with the leaf one step below the counted objects. The text is spliced in
// raw, so the library does not have to build or print the nesting.
bool DeepNesting(Work& work) {
    static const std::vector<std::size_t> Depths = {1000, 3000, 20000, 100000};
    const std::size_t depth = work.Random.Pick(Depths);
    auto objects = Select(
        work.Nodes, [](const Node& node) { return node.SceneObject && !node.Value->contains("instance"); });
    if (!objects.empty() && work.Random.Chance(70)) {
        const Node& object = work.Random.Pick(objects);
        const std::string raw = Repeated("{\"name\": \"N\", \"children\": [", depth) +
                                "{\"name\": \"Leaf\"}" + Repeated("]}", depth);
        work.Result.Where = (object.At / "children").to_string();
        work.Result.Detail = std::to_string(depth) + " objects deep";
        if (object.Value->contains("children") && (*object.Value)["children"].is_array()) {
            // Existing children are kept behind the chain; an object without an array of children
            // gets the member written anew.
            work.InsertRaw(object.At / "children", 0, raw);
        } else {
            work.AddRaw(object.At, "children", raw);
        }
        return true;
    }
    if (work.Nodes.size() < 2) {
        return false;
    }
    const Node& node = work.Nodes[1 + work.Random.Below(work.Nodes.size() - 1)];
    const bool arrays = work.Random.Chance(50);
    const std::string raw = arrays ? Repeated("[", depth) + "1" + Repeated("]", depth)
                                   : Repeated("{\"a\": ", depth) + "1" + Repeated("}", depth);
    work.Result.Where = node.At.to_string();
    work.Result.Detail = std::to_string(depth) + (arrays ? " arrays deep" : " objects deep");
    work.SetRaw(node.At, raw);
    return true;
}

// A file reference keeps its ".json" ending, so it still looks like a path: half of them get one
// long file name, the other half a long row of folders. With length 300 the second form is 150
// times "a/" plus "x.json", 306 characters, and Detail reports that real size.
bool LongString(Work& work) {
    auto strings = Select(work.Nodes, [](const Node& node) { return node.Value->is_string(); });
    if (strings.empty()) {
        return false;
    }
    static const std::vector<std::size_t> Lengths = {300, 5000, 100000, 1000000};
    const Node& node = work.Random.Pick(strings);
    const std::size_t length = work.Random.Pick(Lengths);
    std::string text;
    if (work.IsFileReference(node)) {
        const std::string& target = node.Value->get_ref<const std::string&>();
        text = work.Random.Chance(50) ? Folder(target) + "/" + std::string(length, 'a') + ".json"
                                      : Repeated("a/", length / 2) + "x.json";
    } else {
        text = std::string(length, 'x');
    }
    work.Result.Where = node.At.to_string();
    work.Result.Detail = std::to_string(text.size()) + " characters";
    work.SetRaw(node.At, Quoted(text));
    return true;
}

// Puts a copy right beside its source: [a, b, c] with index 1 becomes [a, b, b, c]. A copied child
// or component brings its name and other members along, so whatever was unique in the list no
// longer is.
bool Duplicate(Work& work) {
    auto elements = Select(work.Nodes, [](const Node& node) { return node.InArray; });
    if (elements.empty()) {
        return false;
    }
    const Node& element = work.Random.Pick(elements);
    Json document = work.Original;
    Json& array = document[element.At.parent_pointer()];
    const auto index = static_cast<std::ptrdiff_t>(std::stoul(element.At.back()));
    // The value inserted lies in the same array; vector insertion by const reference allows that,
    // even if the storage moves.
    array.insert(array.begin() + index, array[static_cast<std::size_t>(index)]);
    work.Result.Where = element.At.to_string();
    work.Finish(document);
    return true;
}

bool BadName(Work& work) {
    auto names =
        Select(work.Nodes, [](const Node& node) { return node.Key == "name" && node.Value->is_string(); });
    if (names.empty()) {
        return false;
    }
    const Node& name = work.Random.Pick(names);
    std::vector<std::string> values = {"\"\"",  "\"a/b\"",     "\".\"",      "\"..\"",
                                       "\" \"", "\"\\u0000\"", "\"Name\\n\""};
    // A sibling's name makes two objects answer to one path.
    const Pointer object = name.At.parent_pointer();
    // A name at the top of the document has no enclosing list, and the template's root has no
    // siblings, so neither gets the extra choice.
    if (!object.empty() && object.back() != "root") {
        const Json& siblings = work.Original[object.parent_pointer()];
        for (const Json& sibling : siblings) {
            // Only the first name that differs is added; an equal one would change nothing.
            if (sibling.is_object() && sibling.contains("name") && sibling["name"] != *name.Value) {
                values.push_back(sibling["name"].dump());
                break;
            }
        }
    }
    const std::string& raw = work.Random.Pick(values);
    work.Result.Where = name.At.to_string();
    work.Result.Detail = raw;
    work.SetRaw(name.At, raw);
    return true;
}

// Four times out of five the type becomes a name found somewhere in the content, which may belong
// to a quite different sort of object. The rest get an odd name, among them near misses that
// differ from "Level" by case or by a trailing space.
bool SwappedType(Work& work) {
    auto types =
        Select(work.Nodes, [](const Node& node) { return node.Key == "type" && node.Value->is_string(); });
    if (types.empty()) {
        return false;
    }
    const Node& type = work.Random.Pick(types);
    std::string name = work.Random.Pick(work.TypeNames);
    if (work.Random.Chance(20)) {
        static const std::vector<std::string> Odd = {"Bogus", "", "level", "Level ", "std::string"};
        name = work.Random.Pick(Odd);
    }
    work.Result.Where = type.At.to_string();
    work.Result.Detail = Quoted(name);
    work.SetRaw(type.At, Quoted(name));
    return true;
}

// A row of the damage table. A maker returns false if the file offers nothing to change, and Make
// goes on to the next row. Makers that read the parsed tree must set NeedsTree, or they would run
// on text that did not parse.
struct Kind {
    const char* Name;
    int Weight;
    Maker Make;
    bool NeedsTree;
};

// The weights add up to 104, so "bad number" is rolled first in 12 of 104 cases. The order matters
// too: it decides which kind takes over when one finds nothing, so moving a row changes the cases
// of existing seeds.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> All = {
        {"truncation", 5, Truncation, false},
        {"byte flip", 5, ByteFlip, false},
        {"file removed", 1, FileRemoved, false},
        {"deleted member", 9, DeletedMember, true},
        {"deleted component", 6, DeletedComponent, true},
        {"deleted element", 6, DeletedElement, true},
        {"wrong type", 8, WrongType, true},
        {"bad number", 12, BadNumber, true},
        {"bad vector", 6, BadVector, true},
        {"bad transform", 6, BadTransform, true},
        {"empty list", 5, EmptyList, true},
        {"empty value", 3, EmptyValue, true},
        {"missing reference", 6, MissingReference, true},
        {"wrong file", 4, WrongFile, true},
        {"cyclic reference", 4, CyclicReference, true},
        {"deep nesting", 4, DeepNesting, true},
        {"long string", 3, LongString, true},
        {"duplicated element", 4, Duplicate, true},
        {"bad name", 3, BadName, true},
        {"swapped type", 4, SwappedType, true},
    };
    return All;
}

}  // namespace

// Reads, for example, "units/ball.json: bad number at /root/scale/0: 1e999". Parts that the maker
// left empty are dropped with their separators.
std::string ContentMutation::Describe() const {
    std::string text = File + ": " + Kind;
    if (!Where.empty()) {
        text += " at " + Where;
    }
    if (!Detail.empty()) {
        text += ": " + Shortened(Detail);
    }
    return text;
}

// The map and the set are sorted, so sources and type names have the same order on each run, which
// repeatable draws depend on.
ContentMutator::ContentMutator(const std::map<std::string, std::string>& files, const ContentGraph& graph) {
    std::set<std::string> types;
    for (const auto& [file, text] : files) {
        Source source;
        source.File = file;
        source.Text = text;
        // Broken text gives a discarded value instead of an exception; such a source stays in the
        // list and gets only the kinds that need no tree.
        source.Document = Json::parse(text, nullptr, false);
        source.Parsed = !source.Document.is_discarded();
        source.Referrers = graph.Referrers(file);
        if (source.Parsed) {
            // These nodes point into source.Document and are gone before the source is moved into
            // the list.
            std::vector<Node> nodes;
            Walk(source.Document, Pointer(), Node(), nodes);
            for (const Node& node : nodes) {
                if (node.Key == "type" && node.Value->is_string()) {
                    types.insert(node.Value->get<std::string>());
                }
            }
        }
        _files.push_back(file);
        _sources.push_back(std::move(source));
    }
    _typeNames.assign(types.begin(), types.end());
    // SwappedType picks from this list without testing it, so it must hold at least one name.
    if (_typeNames.empty()) {
        _typeNames.push_back("Bogus");
    }
}

// The result depends only on seed, index and the loaded files. Adding or removing a file shifts
// the first draw and with it the later ones. There must be at least one source.
ContentMutation ContentMutator::Make(uint64_t seed, uint64_t index) const {
    CaseRandom random(seed, index);
    const Source& source = _sources[random.Below(_sources.size())];
    // The values must follow the order of the members in Work; the three empty ones at the end are
    // the nodes, the object paths and the result.
    Work work{random,
              source.File,
              source.Text,
              source.Document,
              source.Parsed,
              _files,
              source.Referrers,
              _typeNames,
              {},
              {},
              {}};
    if (source.Parsed) {
        Walk(source.Document, Pointer(), Node(), work.Nodes);
        if (source.Document.is_object() && source.Document.contains("root")) {
            CollectObjectPaths(source.Document["root"], "", work.ObjectPaths);
        }
    }
    const auto& kinds = Kinds();
    int total = 0;
    for (const Kind& kind : kinds) {
        total += kind.Weight;
    }
    // The roll is worked off against the weights in table order. A 12 loses 5, 5 and 1 for the
    // first three rows, and the 1 that is left is below 9, so "deleted member" is chosen.
    int roll = static_cast<int>(random.Below(static_cast<std::size_t>(total)));
    std::size_t chosen = 0;
    while (roll >= kinds[chosen].Weight) {
        roll -= kinds[chosen].Weight;
        ++chosen;
    }
    // A kind that finds nothing to change in this file passes to the next.
    for (std::size_t tried = 0; tried < kinds.size(); ++tried) {
        // The index wraps around, so the rows before the chosen one are tried as well. A maker
        // that gave up may have used some draws, so the next one continues from a later point in
        // the sequence, which is still the same for the same case.
        const Kind& kind = kinds[(chosen + tried) % kinds.size()];
        if (kind.NeedsTree && !source.Parsed) {
            continue;
        }
        // A fresh result for each try lets a maker set only the fields it needs, and lets ByteFlip
        // append to an empty Detail.
        work.Result = ContentMutation{};
        work.Result.File = source.File;
        work.Result.Kind = kind.Name;
        if (kind.Make(work)) {
            return work.Result;
        }
    }
    work.Result = ContentMutation{source.File, "file removed", "", "", true, ""};
    return work.Result;
}

}  // namespace Mutation

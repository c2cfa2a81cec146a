/*
 * Loads each content file on its first request and answers later requests from the stored entry.
 * Fetch normalizes the path, creates the entry and calls Read, which takes the content from an
 * offer, the prefetch or the disk and passes it to ReadTemplate or ReadAsset. Reading can lead
 * back into Fetch for the files named inside, so an entry's Progress tells how far it has got, and
 * a depth counter and a stack of templates follow the nesting. Fail stores a file's errors and
 * throws the first.
 */
#include "engine/content/AssetDatabase.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "engine/content/BuiltObjects.h"
#include "engine/content/ContentPrefetch.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/ContentFile.h"
#include "engine/content/detail/JsonValues.h"
#include "engine/content/detail/TemplateReader.h"

namespace Engine {

namespace {

// Where an error about a reference goes: the referring field, or the named
// file itself when the program asked for it.
[[noreturn]] void FailReference(const ReadContext* from, const std::string& file,
                                const std::string& message) {
    if (from != nullptr) {
        from->Fail(message);
    }
    throw ContentError(file, "", message);
}

// Gives different spellings of a path the same key: both a/./b.json and a/c/../b.json become
// a/b.json. The leading ".." is looked for after normalizing, so a/../../b.json, which becomes
// ../b.json, is refused too.
std::string Normalize(std::string_view path, const ReadContext* from) {
    std::string text(path);
    if (text.empty()) {
        FailReference(from, text, "empty file path");
    }
    std::filesystem::path relative(text);
    std::string normal = relative.lexically_normal().generic_string();
    if (relative.is_absolute() || normal == ".." || normal.starts_with("../")) {
        FailReference(from, text, "'" + text + "' is not a path inside the content folder");
    }
    return normal;
}

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root, const ComponentRegistry& components,
                             const AssetRegistry& assets)
    : _root(std::move(root)), _components(components), _assets(assets) {}

AssetDatabase::~AssetDatabase() = default;

const Asset& AssetDatabase::LoadAsset(std::string_view path) {
    return *Fetch(path, Kind::Asset, nullptr, false).LoadedAsset;
}

const ContentTemplate& AssetDatabase::LoadTemplate(std::string_view path) {
    return *Fetch(path, Kind::Template, nullptr, false).LoadedTemplate;
}

const Asset& AssetDatabase::ReferenceAsset(std::string_view path, const ReadContext& from) {
    return *Fetch(path, Kind::Asset, &from, false).LoadedAsset;
}

const ContentTemplate& AssetDatabase::ReferenceTemplate(std::string_view path, const ReadContext& from) {
    return *Fetch(path, Kind::Template, &from, false).LoadedTemplate;
}

const ContentTemplate& AssetDatabase::InstanceTemplate(std::string_view path, const ReadContext& from) {
    return *Fetch(path, Kind::Template, &from, true).LoadedTemplate;
}

// A null `from` means that the program asked, not another file. `needsTree` is set for nested
// instances, which need the finished object tree; a plain reference may get an entry that is still
// being read, and so files can refer to each other.
AssetDatabase::Entry& AssetDatabase::Fetch(std::string_view path, Kind wanted, const ReadContext* from,
                                           bool needsTree) {
    std::string file = Normalize(path, from);
    auto found = _entries.find(file);
    if (found == _entries.end()) {
        std::error_code unreadable;
        if (!std::filesystem::is_regular_file(_root / file, unreadable)) {
            // A missing file can set the error code too, and it still gets the plain message
            // below.
            if (unreadable && unreadable != std::errc::no_such_file_or_directory) {
                const std::string reason = "cannot be read: " + unreadable.message();
                FailReference(from, file, from != nullptr ? "'" + file + "' " + reason : reason);
            }
            FailReference(from, file, from != nullptr ? "no such file '" + file + "'" : "no such file");
        }
        // Each file read while another one names it nests deeper on the stack.
        if (_readingDepth >= MaxReadingDepth) {
            FailReference(from, file,
                          "files name each other more than " + std::to_string(MaxReadingDepth) + " deep");
        }
        // Stored before reading, so a file that leads back to itself finds this entry and is not
        // read again without end. Nested calls insert more entries while `found` is in use, so the
        // map must keep it valid.
        found = _entries.emplace(file, Entry{}).first;
        ++_readingDepth;
        try {
            Read(found->second, file);
        } catch (...) {
            // The depth must be restored here too, because a referring file can recover from the
            // error and go on to load others.
            --_readingDepth;
            throw;
        }
        --_readingDepth;
    }
    Entry& entry = found->second;
    // A failed entry stays stored, so later requests repeat its first error without reading the
    // file again. This comes before the kind check, since a file that could not be read never had
    // its kind set.
    if (entry.Progress == State::Failed) {
        throw *entry.Failure;
    }
    if (entry.FileKind != wanted) {
        FailReference(from, file,
                      "'" + file + "' is " + (entry.FileKind == Kind::Template ? "a template" : "an asset") +
                          ", not " + (wanted == Kind::Template ? "a template" : "an asset"));
    }
    // Only an unfinished tree makes a cycle. Once the template has moved on to its fields, its
    // tree is complete and can be instanced.
    if (needsTree && entry.Progress == State::ReadingTree) {
        FailReference(from, file, "template cycle: " + CycleThrough(file));
    }
    // Kept apart from Failure because the template may still be reading its fields, and is not
    // marked as failed until that ends.
    if (needsTree && entry.TreeFailure) {
        throw *entry.TreeFailure;
    }
    return entry;
}

// Holds the content of one file for Read to use once in place of the disk. A second offer replaces
// the first, and the name must be spelled as Normalize returns it, or it will not match.
void AssetDatabase::Offer(std::string file, detail::ContentFile content) {
    _offeredFile = std::move(file);
    _offered = std::make_unique<detail::ContentFile>(std::move(content));
}

void AssetDatabase::Read(Entry& entry, const std::string& file) {
    detail::ContentFile content;
    if (_offered != nullptr && _offeredFile == file) {
        content = std::move(*_offered);
        _offered.reset();
    } else {
        try {
            if (_prefetch == nullptr || !_prefetch->Take(file, content)) {
                content = detail::ReadContentFile(_root, file);
            }
        } catch (const ContentError& error) {
            // Fail throws, so the empty content is never parsed.
            Fail(entry, {error});
        }
    }
    ReadContext context(*this, file);
    context.Recover([&] {
        if (content.FileKind == detail::ContentFile::Kind::Template) {
            ReadTemplate(entry, file, content.Document, context);
        } else {
            ReadAsset(entry, content.Type, content.Document, context);
        }
    });
    if (!context.Errors().empty()) {
        Fail(entry, context.Errors());
    }
    entry.Progress = State::Ready;
}

void AssetDatabase::ReadTemplate(Entry& entry, const std::string& file, const nlohmann::json& document,
                                 ReadContext& context) {
    entry.FileKind = Kind::Template;
    // Created before the tree is read, so that a file referring back to this template already has
    // an object to point at.
    entry.LoadedTemplate.reset(new ContentTemplate(file));
    detail::TemplateReader reader(document, context, *entry.LoadedTemplate, _components);
    // Nested templates load while the tree is read; the stack names a cycle.
    _readingTrees.push_back(file);
    context.Recover([&] { reader.ReadTree(); });
    _readingTrees.pop_back();
    // Taken before the fields are read, so that an error in a field does not count as a broken
    // tree.
    if (!context.Errors().empty()) {
        entry.TreeFailure = context.Errors().front();
    }
    entry.Progress = State::ReadingFields;
    // The fields are read even after the tree failed, so that one load reports the errors of both.
    context.Recover([&] { reader.ReadFields(); });
}

void AssetDatabase::ReadAsset(Entry& entry, const std::string& type, const nlohmann::json& document,
                              ReadContext& context) {
    entry.FileKind = Kind::Asset;
    const AssetRegistry::Type* assetType = _assets.Find(type);
    if (assetType == nullptr) {
        auto scope = context.Enter("type");
        context.Fail("unknown asset type '" + type + "'");
    }
    // Created before its fields are read, so that a file referring back to
    // this one gets this object.
    entry.LoadedAsset = assetType->Create();
    entry.Progress = State::ReadingFields;
    std::vector<FieldApplier<Asset>> fields;
    assetType->Fields.Read(document, {"type"}, context, fields);
    for (const auto& apply : fields) {
        // An asset has no built objects of its own to refer to, so the appliers get an empty set.
        apply(*entry.LoadedAsset, BuiltObjects());
    }
    // Whole-asset checks see only well-formed fields.
    if (context.Errors().empty()) {
        for (const auto& check : assetType->Fields.Checks) {
            // Each check recovers by itself, so a failing one does not keep the others from
            // running.
            context.Recover([&] { check(*entry.LoadedAsset, context); });
        }
    }
}

// Needs at least one error and always ends by throwing the first. Duplicates are skipped because
// the same error can arrive again through each file that names the broken one.
void AssetDatabase::Fail(Entry& entry, const std::vector<ContentError>& errors) {
    for (const ContentError& error : errors) {
        if (std::find(_errors.begin(), _errors.end(), error) == _errors.end()) {
            _errors.push_back(error);
        }
    }
    entry.Progress = State::Failed;
    entry.Failure = errors.front();
    if (entry.LoadedTemplate) {
        // Other files may already point at this template, so the failure is stored in the object
        // as well as in the entry.
        entry.LoadedTemplate->_failure = errors.front();
    }
    throw errors.front();
}

// With a, b and c being read and b asked for again, the result is "b -> c -> b"; a only led to the
// cycle and is left out.
std::string AssetDatabase::CycleThrough(const std::string& file) const {
    auto start = std::find(_readingTrees.begin(), _readingTrees.end(), file);
    std::string chain;
    for (auto it = start; it != _readingTrees.end(); ++it) {
        chain += *it + " -> ";
    }
    return chain + file;
}

void AssetDatabase::FailWrongType(std::string_view path, const Asset& asset,
                                  const std::type_info& wanted) const {
    std::string actual = _assets.NameOf(typeid(asset));
    // Empty for a type without a registered name; the message then uses a general wording.
    std::string expected = _assets.NameOf(wanted);
    throw ContentError(
        Normalize(path, nullptr), "/type",
        "is a " + actual + ", not " + (expected.empty() ? "the asset type asked for" : "a " + expected));
}

}  // namespace Engine

#pragma once
// Which content file names which, read from the shipped files: any string
// that is the path of another content file is a reference. It tells the
// mutation test which level to play for a changed file and which files can
// close a cycle with it.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Mutation {

class ContentGraph {
public:
    // `files`: every content file, its path relative to the folder -> its text.
    explicit ContentGraph(const std::map<std::string, std::string>& files);

    // Files that name `file`, directly or through others, in path order.
    std::vector<std::string> Referrers(const std::string& file) const;
    // The levels of the first catalogue, in the order the game plays them.
    const std::vector<std::string>& Levels() const { return _levels; }
    // The first level that uses `file` (is it, or names it through any
    // chain); 0 for files that every level needs or none does.
    int LevelUsing(const std::string& file) const;
    // Levels of any catalogue that no file but the level catalogues names.
    const std::vector<std::string>& CatalogueOnlyLevels() const { return _catalogueOnlyLevels; }

private:
    std::set<std::string> Reached(const std::string& from) const;

    std::map<std::string, std::set<std::string>> _named;  // file -> files it names directly
    std::vector<std::string> _levels;
    std::vector<std::string> _catalogueOnlyLevels;
};

}  // namespace Mutation

// memory_file_system.hpp -- the save files held in memory, so that a fuzzer or a seed writer runs without
// disk I/O.
#pragma once
#include <map>
#include <string>

#include "prefs/prefs_file_system.hpp"

namespace bg::fuzz {

// A flat map from path to bytes; folders always exist and every operation succeeds.
class MemoryFileSystem final : public PrefsFileSystem {
  public:
    std::map<std::string, std::string> files;

    bool exists(const std::string& path) override { return files.count(path) != 0; }
    bool readFile(const std::string& path, std::string& bytes, std::string& error) override {
        const auto it = files.find(path);
        if (it == files.end()) {
            error = "no file " + path;
            return false;
        }
        bytes = it->second;
        return true;
    }
    bool writeFileSynced(const std::string& path, std::string_view bytes, std::string&) override {
        files[path] = std::string(bytes);
        return true;
    }
    bool renameFile(const std::string& from, const std::string& to, std::string& error) override {
        const auto it = files.find(from);
        if (it == files.end()) {
            error = "no file " + from;
            return false;
        }
        std::string bytes = std::move(it->second);
        files.erase(it);
        files[to] = std::move(bytes);
        return true;
    }
    bool removeFile(const std::string& path, std::string&) override {
        files.erase(path);
        return true;
    }
    bool syncFolder(const std::string&, std::string&) override { return true; }
    bool makeFolders(const std::string&, std::string&) override { return true; }
};

} // namespace bg::fuzz

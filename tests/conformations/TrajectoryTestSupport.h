#pragma once
// Shared pieces of the trajectory tests: a scratch folder and a standard small trajectory.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/conformations/DcdWriter.h"

namespace DcdTest {

// A fresh folder, removed with its files when the object goes.
class Folder {
public:
    Folder()
    {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("veltrane-dcd-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

private:
    std::filesystem::path path_;
};

// Coordinate value of atom i, axis a (0 x, 1 y, 2 z) in frame k: distinct for every triple.
inline float Value(int k, int i, int a) { return float(k) * 10.0f + float(i) + 0.25f * float(a) - 3.5f; }

inline std::vector<float> Block(int k, int atoms, int axis)
{
    std::vector<float> v;
    for (int i = 0; i < atoms; ++i) v.push_back(Value(k, i, axis));
    return v;
}

// A whole trajectory of `atoms` atoms and `frames` frames with a header that agrees.
inline Writer Trajectory(int atoms, int frames, bool bigEndian = false, bool cell = false)
{
    Writer w(bigEndian);
    Writer::Header h;
    h.frames = frames;
    h.steps = frames;
    h.pbc = cell ? 1 : 0;
    w.WriteHeader(h);
    w.WriteTitles("first title", "second title  ");
    w.WriteAtomCount(atoms);
    for (int k = 0; k < frames; ++k) {
        if (cell) {
            const double c[6] = {10.0 + k, 90.0, 11.0, 90.0, 90.0, 12.0};
            w.WriteCell(c);
        }
        w.WriteFrame(Block(k, atoms, 0), Block(k, atoms, 1), Block(k, atoms, 2));
    }
    return w;
}

} // namespace DcdTest

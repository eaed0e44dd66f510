#pragma once
// A small DCD writer for the tests, written from the file layout alone (records framed by
// 32-bit lengths; header, titles, atom count, free atoms, then per frame an optional cell and
// x, y, z blocks), in either byte order. Tests corrupt its output byte by byte.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace DcdTest {

class Writer {
public:
    explicit Writer(bool bigEndian = false) : big_(bigEndian) {}

    // Appends raw 32-bit words, reals and bytes (no framing).
    void Int(int32_t v) { Put(&v, 4); }
    void Float(float v) { Put(&v, 4); }
    void Double(double v) { Put(&v, 8); }
    void Bytes(const std::string& s) { out_ += s; }

    // A record: its length, the payload the callback appends, the length again.
    template <class Fn>
    void Record(Fn payload)
    {
        const size_t at = out_.size();
        Int(0);
        const size_t start = out_.size();
        payload();
        const int32_t length = int32_t(out_.size() - start);
        std::string marker = Word(length);
        out_.replace(at, 4, marker);
        out_ += marker;
    }

    struct Header {
        int32_t frames = 0, firstStep = 0, saveEvery = 1, steps = 0, dof = 0, fixed = 0;
        float delta = 0.5f;
        int32_t pbc = 0, version = 24;
        std::string magic = "CORD";
    };

    void WriteHeader(const Header& h)
    {
        Record([&] {
            Bytes(h.magic);
            const int32_t words[20] = {h.frames, h.firstStep, h.saveEvery, h.steps, 0, 0, 0, h.dof, h.fixed, 0,
                                       h.pbc,    0,           0,           0,       0, 0, 0, 0,     0,       h.version};
            for (int i = 0; i < 20; ++i) {
                if (i == 9) Float(h.delta);
                else Int(words[i]);
            }
        });
    }
    void WriteTitles(const std::string& t1, const std::string& t2)
    {
        Record([&] {
            Int(2);
            Bytes(Pad(t1));
            Bytes(Pad(t2));
        });
    }
    void WriteAtomCount(int32_t n) { Record([&] { Int(n); }); }
    // 1-based indices.
    void WriteFreeAtoms(const std::vector<int32_t>& free)
    {
        Record([&] {
            for (int32_t i : free) Int(i);
        });
    }
    void WriteCell(const double (&cell)[6])
    {
        Record([&] {
            for (double v : cell) Double(v);
        });
    }
    void WriteBlock(const std::vector<float>& values)
    {
        Record([&] {
            for (float v : values) Float(v);
        });
    }
    void WriteFrame(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z)
    {
        WriteBlock(x);
        WriteBlock(y);
        WriteBlock(z);
    }

    std::string& Data() { return out_; }
    void Save(const std::string& path) const { std::ofstream(path, std::ios::binary) << out_; }

private:
    static std::string Pad(const std::string& s)
    {
        std::string p = s.substr(0, 80);
        p.resize(80, '\0');
        return p;
    }
    std::string Word(int32_t v) const
    {
        unsigned char b[4];
        std::memcpy(b, &v, 4);
        if (big_) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
        return std::string(reinterpret_cast<char*>(b), 4);
    }
    void Put(const void* p, size_t n)
    {
        std::string bytes(static_cast<const char*>(p), n);
        if (big_) bytes.assign(bytes.rbegin(), bytes.rend());
        out_ += bytes;
    }

    bool big_;
    std::string out_;
};

} // namespace DcdTest

#include "vidpak/VideoFormat.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--list-formats") == 0) {
        for (const auto& info : loopconv::ALL_VFS)
            if (info.Muxer)
                std::printf("%d\t%s\t%s\t%s\n", static_cast<int>(info.Format), info.Name, info.Ext,
                            info.Desc);
        return 0;
    }
    std::fprintf(stderr, "usage: loopconv [options] INPUT OUTPUT\n");
    return 2;
}

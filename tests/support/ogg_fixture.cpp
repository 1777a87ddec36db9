// A small Vorbis encoder for test fixtures.
#include "tests/support/ogg_fixture.h"

#include <cmath>
#include <cstdio>
#include <vorbis/vorbisenc.h>

namespace {

bool write_pages(FILE *file, ogg_stream_state &stream, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (fwrite(page.header, 1, page.header_len, file) != size_t(page.header_len) ||
            fwrite(page.body, 1, page.body_len, file) != size_t(page.body_len))
            return false;
    }
    return true;
}

bool drain(FILE *file, vorbis_dsp_state &dsp, vorbis_block &block, ogg_stream_state &stream) {
    bool ok = true;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            ok = write_pages(file, stream, false) && ok;
        }
    }
    return ok;
}

} // namespace

bool write_test_ogg(const std::string &path, int channels, int rate, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    bool ok = write_pages(file, stream, true);
    const int chunk = 1024;
    for (int at = 0; at < frames; at += chunk) {
        int n = frames - at < chunk ? frames - at : chunk;
        float **buffer = vorbis_analysis_buffer(&dsp, n);
        for (int c = 0; c < channels; c++)
            for (int i = 0; i < n; i++)
                buffer[c][i] = 0.5f * float(std::sin(2 * M_PI * 220 * (c + 1) * (at + i) / rate));
        vorbis_analysis_wrote(&dsp, n);
        ok = drain(file, dsp, block, stream) && ok;
    }
    vorbis_analysis_wrote(&dsp, 0);
    ok = drain(file, dsp, block, stream) && ok;
    ok = write_pages(file, stream, true) && ok;
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return fclose(file) == 0 && ok;
}

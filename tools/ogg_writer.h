// One Ogg Vorbis encoder for the data-set generator and the tests' fixtures: any number of
// channels, each sample asked of a function as a float in -1..1.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vorbis/vorbisenc.h>

namespace ogg_writer {

inline bool write_pages(FILE *file, ogg_stream_state &stream, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (fwrite(page.header, 1, page.header_len, file) != size_t(page.header_len) ||
            fwrite(page.body, 1, page.body_len, file) != size_t(page.body_len))
            return false;
    }
    return true;
}

// Takes every finished block out of the analysis and into pages.
inline bool drain_encoder(FILE *file, vorbis_dsp_state &dsp, vorbis_block &block,
                          ogg_stream_state &stream) {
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

} // namespace ogg_writer

// Writes `frames` frames of `channels` channels at `rate` into the open file, sample_at(channel,
// frame) giving each value. False when the encoder refuses the format or a write fails; the file
// stays open for the caller.
template <typename SAMPLE_AT>
bool write_ogg_vorbis(FILE *file, int channels, int rate, float quality, int serial, size_t frames,
                      SAMPLE_AT sample_at) {
    using namespace ogg_writer;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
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
    ogg_stream_init(&stream, serial);

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    bool ok = write_pages(file, stream, true);

    const size_t chunk = 1024;
    for (size_t at = 0; at < frames; at += chunk) {
        size_t n = frames - at < chunk ? frames - at : chunk;
        float **buffer = vorbis_analysis_buffer(&dsp, int(n));
        for (int c = 0; c < channels; c++)
            for (size_t i = 0; i < n; i++)
                buffer[c][i] = sample_at(c, at + i);
        vorbis_analysis_wrote(&dsp, int(n));
        ok = drain_encoder(file, dsp, block, stream) && ok;
    }
    vorbis_analysis_wrote(&dsp, 0);
    ok = drain_encoder(file, dsp, block, stream) && ok;
    ok = write_pages(file, stream, true) && ok;

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

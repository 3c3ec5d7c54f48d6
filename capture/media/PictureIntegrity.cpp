#include "capture/media/PictureIntegrity.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
// After jpeglib.h: which messages exist depends on the library's configuration.
#include <jerror.h>

namespace {

// --- JPEG -------------------------------------------------------------------------------

// libjpeg's error manager with a way out of a fatal error and a note of the warnings that
// mean picture data was missing or could not be decoded.
struct JpegCheck
{
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it is one to this
    std::jmp_buf escape;
    bool damaged = false;
};

[[noreturn]] void jpegFatal(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegCheck *>(info->err)->escape, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages
    auto *check = reinterpret_cast<JpegCheck *>(info->err);
    switch (info->err->msg_code) {
    case JWRN_EXTRANEOUS_DATA:
        // Padding some cameras write before the end-of-image marker follows the whole
        // picture; stray bytes before any other marker replaced coded data.
        if (info->err->msg_parm.i[1] == 0xD9)
            return;
        check->damaged = true;
        return;
    case JWRN_HIT_MARKER: // coded data ended early ("premature end of data segment")
    case JWRN_JPEG_EOF: // the file ended early
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: // a restart marker went missing with the data before it
    case JWRN_BOGUS_PROGRESSION: // a progressive scan is missing
    case JWRN_NOT_SEQUENTIAL:
        check->damaged = true;
        return;
    default:
        return; // e.g. an unknown JFIF revision or a damaged colour profile: the picture is whole
    }
}

void jpegSilent(j_common_ptr) { }

// Decodes at an eighth of the size, which reads every coded bit but computes little.
// Nothing here may need a destructor: a fatal error leaves through longjmp.
bool decodesCleanly(const uchar *data, qint64 size)
{
    jpeg_decompress_struct info;
    JpegCheck check;
    info.err = jpeg_std_error(&check.manager);
    check.manager.error_exit = jpegFatal;
    check.manager.emit_message = jpegMessage;
    check.manager.output_message = jpegSilent;
    if (setjmp(check.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    jpeg_start_decompress(&info);
    const JDIMENSION stride = info.output_width * JDIMENSION(info.output_components);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, stride, 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, row, 1);
    // Reads on to the end-of-image marker: a file that ends before it is cut.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !check.damaged;
}

// --- BMP --------------------------------------------------------------------------------

quint32 le16(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8;
}

quint32 le32(const uchar *p)
{
    return le16(p) | le16(p + 2) << 16;
}

// Run-length coded rows reach their end-of-bitmap code (0, 1) within the file.
bool rleReachesEnd(const uchar *data, qint64 size, int bitsPerPixel)
{
    qint64 i = 0;
    while (i + 1 < size) {
        const uchar count = data[i];
        const uchar code = data[i + 1];
        i += 2;
        if (count > 0)
            continue; // a run of one value
        switch (code) {
        case 0: // end of a row
            continue;
        case 1: // end of the bitmap
            return true;
        case 2: // a jump: two more bytes
            i += 2;
            continue;
        default: {
            // code pixels given as they are, padded to a whole number of 16-bit words
            const qint64 bytes = (qint64(code) * bitsPerPixel + 7) / 8;
            i += (bytes + 1) & ~qint64(1);
        }
        }
    }
    return false;
}

// --- GIF --------------------------------------------------------------------------------

// Reads the codes of one image's LZW data (its sub-blocks joined) and counts the pixels
// they make, up to the end-of-information code or the end of the data. False for a code
// the table cannot hold yet, which only damaged data has.
bool lzwCovers(const QByteArray &codes, int minimumCodeSize, qint64 pixels)
{
    if (minimumCodeSize < 1 || minimumCodeSize > 11)
        return false;
    constexpr int kMaxCodes = 4096;
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    QVarLengthArray<qint64, kMaxCodes> lengths(kMaxCodes);
    for (int c = 0; c < clear; ++c)
        lengths[c] = 1;
    int width = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    qint64 made = 0;
    quint32 bits = 0;
    int held = 0;
    qsizetype at = 0;
    while (made < pixels) {
        while (held < width && at < codes.size()) {
            bits |= quint32(uchar(codes.at(at++))) << held;
            held += 8;
        }
        if (held < width)
            break; // the data ends without its end code
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        held -= width;
        if (code == clear) {
            width = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        if (previous < 0) {
            if (code >= clear)
                return false;
            made += 1;
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes))
            return false;
        const qint64 added = lengths[previous] + 1;
        made += code == next ? added : lengths[code];
        if (next < kMaxCodes) {
            lengths[next++] = added;
            if (next == (1 << width) && width < 12)
                ++width;
        }
        previous = code;
    }
    return made >= pixels;
}

// Appends the sub-blocks starting at i (each a length byte and that many bytes, ended by
// a zero length) to out, when given; i ends after the terminator. False when the file
// ends first.
bool readSubBlocks(const uchar *data, qint64 size, qint64 &i, QByteArray *out)
{
    for (;;) {
        if (i >= size)
            return false;
        const uchar length = data[i++];
        if (length == 0)
            return true;
        if (i + length > size)
            return false;
        if (out)
            out->append(reinterpret_cast<const char *>(data + i), length);
        i += length;
    }
}

} // namespace

namespace PictureIntegrity {

bool isWhole(QByteArrayView format, const uchar *data, qint64 size)
{
    if (format == "jpeg")
        return isWholeJpeg(data, size);
    if (format == "bmp")
        return isWholeBmp(data, size);
    if (format == "gif")
        return isWholeGif(data, size);
    return true;
}

bool isWholeJpeg(const uchar *data, qint64 size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    return decodesCleanly(data, size);
}

bool isWholeBmp(const uchar *data, qint64 size)
{
    // File header (14 bytes), then the picture's header, which starts with its own size.
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return false;
    const qint64 pixelsAt = le32(data + 10);
    const quint32 headerSize = le32(data + 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitsPerPixel = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = le16(data + 18);
        height = le16(data + 20);
        bitsPerPixel = le16(data + 24);
    } else if (headerSize >= 40 && size >= 34) {
        width = qint32(le32(data + 18));
        height = qint32(le32(data + 22));
        bitsPerPixel = le16(data + 28);
        compression = le32(data + 30);
    } else {
        return false;
    }
    height = std::abs(height); // negative: rows stored top first
    if (width <= 0 || width > (1 << 24) || height > (1 << 24) || bitsPerPixel == 0 || bitsPerPixel > 64)
        return false;
    switch (compression) {
    case 0: // rows as they are
    case 3: // the same with channel masks
    case 6: {
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        return pixelsAt + rowBytes * height <= size;
    }
    case 1:
    case 2:
        if (pixelsAt >= size)
            return false;
        return rleReachesEnd(data + pixelsAt, size - pixelsAt, compression == 1 ? 8 : 4);
    default:
        return true; // codings the decoder refuses itself
    }
}

bool isWholeGif(const uchar *data, qint64 size)
{
    if (size < 13 || std::memcmp(data, "GIF", 3) != 0)
        return false;
    const uchar screenFlags = data[10];
    qint64 i = 13;
    if (screenFlags & 0x80)
        i += 3 * (2 << (screenFlags & 7)); // the global colour table
    bool firstImage = true;
    while (i < size) {
        switch (data[i++]) {
        case 0x3B: // trailer: every block before it was whole
            return true;
        case 0x21: // extension: a label, then sub-blocks
            if (++i > size || !readSubBlocks(data, size, i, nullptr))
                return false;
            break;
        case 0x2C: { // image: descriptor, optional colour table, LZW code size, sub-blocks
            if (i + 9 > size)
                return false;
            const qint64 width = le16(data + i + 4);
            const qint64 height = le16(data + i + 6);
            const uchar flags = data[i + 8];
            i += 9;
            if (flags & 0x80)
                i += 3 * (2 << (flags & 7));
            if (i >= size)
                return false;
            const int codeSize = data[i++];
            QByteArray codes;
            if (!readSubBlocks(data, size, i, firstImage ? &codes : nullptr))
                return false;
            // The picture shown is the first image: its codes must make all of its pixels.
            if (firstImage && !lzwCovers(codes, codeSize, width * height))
                return false;
            firstImage = false;
            break;
        }
        default:
            return false; // not a block: the data is damaged
        }
    }
    return false; // no trailer: the file was cut
}

} // namespace PictureIntegrity

"""Shared helpers for the benchmarks: a Release build, the floor programs,
timed runs with each run's CPU time and peak memory, alternated between the
commands compared, and archive generation. Everything is written under a
temporary folder, never into the source tree."""

import multiprocessing
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")
GNU_TIME = "/usr/bin/time"


def build(window=False):
    """quelm-cli, and with window the window's benchmark program (which needs
    Qt), in a Release build; gives the path of each."""
    targets = ["quelm-cli", *(["quelm_window_bench"] if window else [])]
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    f"-DQUELM_BUILD_SHELL={'ON' if window else 'OFF'}", f"-DQUELM_BUILD_BENCH={'ON' if window else 'OFF'}",
                    "-DQUELM_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "-j2", "--target", *targets], check=True, stdout=subprocess.DEVNULL)
    paths = [os.path.join(BUILD, target) for target in targets]
    return paths if window else paths[0]


def build_floors():
    """The floor programs (bench/floor_*.cpp), the least an unpack and a repack
    must do, built with the system's compiler; gives their paths by name."""
    os.makedirs(BUILD, exist_ok=True)
    floors = {}
    for name in ("unpack", "repack"):
        source, program = os.path.join(ROOT, "bench", f"floor_{name}.cpp"), os.path.join(BUILD, f"floor_{name}")
        if not os.path.exists(program) or os.path.getmtime(program) < os.path.getmtime(source):
            subprocess.run(["c++", "-std=c++20", "-O2", "-o", program, source], check=True)
        floors[name] = program
    return floors


def work_folder():
    """A temporary folder for a benchmark's files, on the system's disk."""
    return tempfile.TemporaryDirectory(prefix="quelm-bench-")


def in_child(function, *arguments):
    """Runs a generator in a child process, so that this process stays small
    and starting the timed commands costs it nothing."""
    child = multiprocessing.Process(target=function, args=arguments)
    child.start()
    child.join()
    if child.exitcode != 0:
        sys.exit(f"generator failed: {function.__name__}")


def run_once(command, stdout=subprocess.DEVNULL, cwd=None, allow_failure=False):
    """Seconds of wall time, seconds of CPU time (user and system) and the
    peak resident memory in bytes of one run; a failed run ends the benchmark
    unless allow_failure (a check that finds faults, say). GNU time reports the peak: it
    is small itself, so what its child inherits at fork does not count (a
    child of this Python process would inherit Python's memory in its peak)."""
    if not os.path.exists(GNU_TIME):
        sys.exit(f"{GNU_TIME} is missing: apt-get install time")
    start = time.perf_counter()
    result = subprocess.run([GNU_TIME, "-f", "%U %S %M", *command], stdout=stdout, stderr=subprocess.PIPE, cwd=cwd)
    seconds = time.perf_counter() - start
    if result.returncode != 0 and not allow_failure:
        sys.exit(f"failed: {' '.join(command)}\n{result.stderr.decode(errors='replace')}")
    user, system, peak = result.stderr.split()[-3:]
    return seconds, float(user) + float(system), int(peak) * 1024


class Timing:
    """The runs of one command: wall seconds, CPU seconds and peak memory of
    each, and the load average that each met."""

    def __init__(self):
        self.times, self.cpu_times, self.peaks, self.loads = [], [], [], []

    @property
    def median(self):
        return statistics.median(self.times)

    @property
    def cpu_median(self):
        return statistics.median(self.cpu_times)

    @property
    def peak(self):
        return max(self.peaks)


def measure(commands, runs, prepare=None):
    """Times the commands alternately, so that all meet the same state of the
    disk, its cache and the machine's load; prepare(i) runs before the i-th
    command each time, untimed. Gives a Timing for each."""
    results = [Timing() for _ in commands]
    for _ in range(runs):
        for i, (command, timing) in enumerate(zip(commands, results)):
            if prepare:
                prepare(i)
            timing.loads.append(os.getloadavg()[0])
            seconds, cpu, peak = run_once(command)
            timing.times.append(seconds)
            timing.cpu_times.append(cpu)
            timing.peaks.append(peak)
    return results


def measure_pair(first, second, runs, prepare=None):
    return measure([first, second], runs, prepare and (lambda _: prepare()))


def report_pair(label, mine, theirs, anchor, target_ratio):
    """Both medians, the ratio of the medians, the spread of the per-run
    ratios and the load average the runs met."""
    ratios = sorted(m / t for m, t in zip(mine.times, theirs.times))
    for name, timing in ((label, mine), (anchor, theirs)):
        print(f"{name:<16} median {timing.median * 1000:6.0f} ms (CPU {timing.cpu_median * 1000:.0f} ms), "
              f"peak {mib(timing.peak)}")
    print(f"ratio {mine.median / theirs.median:.2f} (per run {ratios[0]:.2f} to {ratios[-1]:.2f}, "
          f"{len(ratios)} runs; target <= {target_ratio}); CPU ratio {mine.cpu_median / theirs.cpu_median:.2f}; "
          f"load average {os.getloadavg()[0]:.1f}")


def report_against(timings, goal_ratio, largest_entry):
    """timings: (label, Timing) pairs, Quelm's first and its anchor second,
    then any other command timed in the same runs. Prints each one's median,
    spread, CPU time and peak memory, its ratio to the anchor with the spread
    of the per-run ratios, the goal, the load the runs met, and Quelm's peak
    against its memory budget."""
    (_, mine), (anchor_label, anchor) = timings[0], timings[1]
    for label, timing in timings:
        print(f"  {label:<30} median {timing.median * 1000:7.0f} ms ({min(timing.times) * 1000:.0f} to "
              f"{max(timing.times) * 1000:.0f}), CPU {timing.cpu_median * 1000:6.0f} ms, peak {mib(timing.peak)}")
    for label, timing in timings[:1] + timings[2:]:
        ratios = sorted(m / t for m, t in zip(timing.times, anchor.times))
        print(f"  {label:<30} / {anchor_label}: {timing.median / anchor.median:.2f} "
              f"(per run {ratios[0]:.2f} to {ratios[-1]:.2f}), CPU {timing.cpu_median / anchor.cpu_median:.2f}")
    loads = mine.loads + anchor.loads
    print(f"  goal: quelm-cli <= {goal_ratio} x {anchor_label}; {len(mine.times)} runs each; "
          f"load average {min(loads):.1f} to {max(loads):.1f}")
    budget = 2 * largest_entry + 16 * (1 << 20)
    print(f"  peak {mib(mine.peak)} against 2 x largest entry + 16 MiB = {mib(budget)}"
          f"{'' if mine.peak <= budget else '  OVER'}")


def report(label, mine, theirs, target_ratio, largest_entry):
    report_pair(f"quelm-cli {label}", mine, theirs, "tar", target_ratio)
    budget = 2 * largest_entry + 16 * (1 << 20)
    print(f"peak {mib(mine.peak)} against 2 x largest entry + 16 MiB = {mib(budget)}")


def fresh_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)


def write_archive(path, entries):
    """entries: list of (name bytes, data bytes), packed after the directory."""
    offset = 4 + 264 * len(entries)
    with open(path, "wb") as out:
        out.write(struct.pack("<i", len(entries)))
        directory = bytearray()
        for name, data in entries:
            directory += name.ljust(256, b"\0") + struct.pack("<ii", offset, len(data))
            offset += len(data)
        out.write(directory)
        for _, data in entries:
            out.write(data)


def write_listing_archive(path, entries):
    """A directory of many entries and a small data area (8 bytes each): sprites,
    so that the archive check, which the window runs after a listing, finds
    nothing to show."""
    with open(path, "wb") as out:
        out.write(struct.pack("<i", entries))
        offset = 4 + 264 * entries
        directory = bytearray()
        for i in range(entries):
            directory += f"hull_spr_{i:07d}".encode().ljust(256, b"\0") + struct.pack("<ii", offset + 8 * i, 8)
        out.write(directory)
        out.write(b"\x11" * (8 * entries))


def image_header(width, height, anchors, pixel_bytes):
    header = struct.pack("<ii", 0, 484 + pixel_bytes)
    header += struct.pack("<4i", *anchors) * 17
    header += struct.pack("<ii", width, height) * 17
    return header + b"\0" * (17 * 4)


def image_block(width, height, anchors, pixels):
    return image_header(width, height, anchors, len(pixels)) + pixels


def random_pixels(side):
    return os.urandom(2 * side * side)


def painted_pixels(side):
    """Pixels more like a painted tank's than noise: rows of runs of one
    colour, 1 to 40 pixels long, drawn from a few rows made once."""
    rows = painted_pixels.__dict__.setdefault("rows", {})
    if side not in rows:
        def row():
            words = bytearray()
            while len(words) < 2 * side:
                words += os.urandom(2) * random.randint(1, 40)
            return bytes(words[:2 * side])
        rows[side] = [row() for _ in range(64)]
    return b"".join(random.choice(rows[side]) for _ in range(side))


def write_image_archive(path, entries, side, pixels=random_pixels):
    """An archive of image entries of side x side 16-bit pixels, random by
    default; their names have as many digits as the count needs, four at least."""
    digits = max(4, len(str(entries - 1)))
    write_archive(path, [
        (f"hull_{i:0{digits}d}".encode(), image_block(side, side, (i, -i, 2 * i, 7), pixels(side)))
        for i in range(entries)])


def write_large_image_archive(path, side):
    """One image entry of side x side random pixels and a small second one
    (an archive of one entry is listed, not unpacked, by the window), written
    without holding the large one in memory twice."""
    pixels = 2 * side * side
    small = image_block(4, 4, (1, 2, 3, 4), os.urandom(32))
    with open(path, "wb") as out:
        out.write(struct.pack("<i", 2))
        offset = 4 + 2 * 264
        out.write(b"hull_large".ljust(256, b"\0") + struct.pack("<ii", offset, 484 + pixels))
        out.write(b"hull_small".ljust(256, b"\0") + struct.pack("<ii", offset + 484 + pixels, len(small)))
        out.write(image_header(side, side, (5, 6, 7, 8), pixels))
        for start in range(0, pixels, 1 << 24):
            out.write(os.urandom(min(1 << 24, pixels - start)))
        out.write(small)


def pillow_python():
    """A Python that has Pillow: this one, or the system's."""
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import PIL"], stderr=subprocess.DEVNULL).returncode == 0:
            return python
    sys.exit("Pillow is missing: apt-get install python3-pil")


def save_with_pillow(folder, form):
    """Every picture in folder saved again by Pillow as 24-bit pixels; form
    "raw" or "rle" (run-length compressed)."""
    subprocess.run([pillow_python(), os.path.join(ROOT, "bench", "pillow_save.py"), folder, form], check=True)


def mib(size):
    return f"{size / (1 << 20):.1f} MiB"

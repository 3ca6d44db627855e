"""Shared helpers for the benchmarks: a Release build, timed runs with each
run's peak memory, and archive generation."""

import multiprocessing
import os
import shutil
import statistics
import struct
import subprocess
import sys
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


def in_child(function, *arguments):
    """Runs a generator in a child process, so that this process stays small
    and starting the timed commands costs it nothing."""
    child = multiprocessing.Process(target=function, args=arguments)
    child.start()
    child.join()
    if child.exitcode != 0:
        sys.exit(f"generator failed: {function.__name__}")


def run_once(command, stdout=subprocess.DEVNULL, cwd=None):
    """Seconds of wall time, seconds of CPU time (user and system) and the
    peak resident memory in bytes of one run. GNU time reports the peak: it
    is small itself, so what its child inherits at fork does not count (a
    child of this Python process would inherit Python's memory in its peak)."""
    if not os.path.exists(GNU_TIME):
        sys.exit(f"{GNU_TIME} is missing: apt-get install time")
    start = time.perf_counter()
    result = subprocess.run([GNU_TIME, "-f", "%U %S %M", *command], stdout=stdout, stderr=subprocess.PIPE, cwd=cwd)
    seconds = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{result.stderr.decode(errors='replace')}")
    user, system, peak = result.stderr.split()[-3:]
    return seconds, float(user) + float(system), int(peak) * 1024


class Timing:
    """The runs of one command: wall seconds, CPU seconds and peak memory of
    each."""

    def __init__(self):
        self.times, self.cpu_times, self.peaks = [], [], []

    @property
    def median(self):
        return statistics.median(self.times)

    @property
    def cpu_median(self):
        return statistics.median(self.cpu_times)

    @property
    def peak(self):
        return max(self.peaks)


def measure_pair(first, second, runs, prepare=None):
    """Times two commands alternately, so that both meet the same state of the
    disk, its cache and the machine's load; prepare() runs before each,
    untimed. Gives a Timing for each."""
    results = Timing(), Timing()
    for _ in range(runs):
        for command, timing in zip((first, second), results):
            if prepare:
                prepare()
            seconds, cpu, peak = run_once(command)
            timing.times.append(seconds)
            timing.cpu_times.append(cpu)
            timing.peaks.append(peak)
    return results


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


def image_block(width, height, anchors, pixels):
    header = struct.pack("<ii", 0, 484 + len(pixels))
    header += struct.pack("<4i", *anchors) * 17
    header += struct.pack("<ii", width, height) * 17
    header += b"\0" * (17 * 4)
    return header + pixels


def write_image_archive(path, entries, side):
    """An archive of image entries of side x side random 16-bit pixels."""
    write_archive(path, [
        (f"hull_{i:04d}".encode(), image_block(side, side, (i, -i, 2 * i, 7), os.urandom(2 * side * side)))
        for i in range(entries)])


def mib(size):
    return f"{size / (1 << 20):.1f} MiB"

! Reference renderings of the Iw, Fw.d and Ew.d fields, written by the
! Fortran run-time library of the compiler that builds this program.
!
! Usage: format_fixture OUTPUT_FILE
!
! Every real is chosen by its bit pattern and turned into a REAL with
! TRANSFER, so the recorded bits are exactly the value that was edited.
! Negative zero is never generated (the program writes zero unsigned).
! The random part uses its own xorshift generator with a fixed seed, so a
! rerun writes the same file.
!
! Output lines:   E13.7 0x41480000 |0.1250000E+02|
!                 I3 -12 |-12|
! Standard output: counts, including the exact decimal ties in the file.
program format_fixture
    implicit none

    integer, parameter :: dp = kind(1.0d0)
    integer, parameter :: i8 = selected_int_kind(18)
    integer, parameter :: MAX_VALUES = 6000
    integer, parameter :: NUM_REAL_FIELDS = 16
    character(len=5), parameter :: REAL_FIELDS(NUM_REAL_FIELDS) = [character(len=5) :: &
        'E10.3', 'E11.3', 'E12.5', 'E12.6', 'E13.6', 'E13.7', &
        'F4.1', 'F4.2', 'F5.2', 'F6.1', 'F7.1', 'F7.2', 'F8.2', 'F8.6', 'F9.6', 'F10.6']
    character(len=2), parameter :: INTEGER_FIELDS(2) = [character(len=2) :: 'I2', 'I3']
    ! Digits after the point (F) or significant digits (E) of the descriptors.
    integer, parameter :: E_DIGITS(4) = [3, 5, 6, 7]
    integer, parameter :: F_DECIMALS(3) = [1, 2, 6]

    integer :: real_bits(MAX_VALUES), num_reals = 0
    integer :: ints(MAX_VALUES), num_ints = 0
    integer(i8) :: rng_state = 88172645463325252_i8

    character(len=256) :: out_path
    integer :: unit, i, j, k, d, n, ties, lines
    character(len=40) :: text

    call get_command_argument(1, out_path)
    if (len_trim(out_path) == 0) stop 'usage: format_fixture OUTPUT_FILE'

    ! --- reals -------------------------------------------------------------
    call add_bits(0)                                     ! +0.0 only
    ! Reference examples of the field rules and simple decimals, both signs.
    call add_decimal_both('12345.0')
    call add_decimal_both('12.5')
    call add_decimal_both('0.5')
    call add_decimal_both('10.0')
    call add_decimal_both('1.0E+20')
    call add_decimal_both('0.001')
    call add_decimal_both('0.25')
    call add_decimal_both('0.125')
    call add_decimal_both('0.375')
    call add_decimal_both('1.5')
    call add_decimal_both('2.5')
    call add_decimal_both('0.1')
    call add_decimal_both('0.2')
    call add_decimal_both('0.3')
    call add_decimal_both('3.14159265')
    call add_decimal_both('0.0995')
    call add_decimal_both('0.9995')
    call add_decimal_both('9.9995')
    ! Extremes of the single-precision range.
    call add_bits(int(z'7F7FFFFF'))                      ! largest finite
    call add_bits(int(z'00800000'))                      ! smallest normal
    call add_bits(int(z'00000001'))                      ! smallest subnormal
    call add_bits(ior(int(z'00800000'), sign_bit()))
    ! Powers of ten 1e-30 .. 1e30 and their neighbours, both signs.
    do k = -30, 30
        write (text, '(A,I0)') '1E', k
        call add_with_neighbours(text, +1)
        call add_with_neighbours(text, -1)
    end do
    ! Ew.d: 0.99..95 x 10^k rounds up into the next decade.  Signs alternate.
    do i = 1, size(E_DIGITS)
        d = E_DIGITS(i)
        do k = -30, 30
            text = '0.' // repeat('9', d) // '5E'
            write (text(d + 5:), '(I0)') k
            call add_with_neighbours(text, merge(1, -1, mod(k + i, 2) == 0))
        end do
    end do
    ! Fw.d: 0.5 x 10^-d is the smallest value that shows a unit in the last
    ! place; 10^j - 0.5 x 10^-d carries into a new leading digit.
    do i = 1, size(F_DECIMALS)
        d = F_DECIMALS(i)
        text = '0.' // repeat('0', d) // '5'
        call add_with_neighbours(text, +1)
        call add_with_neighbours(text, -1)
        do j = -(d - 1), 7
            if (j >= 0) then
                text = repeat('9', j) // '.' // repeat('9', d) // '5'
            else
                text = '0.' // repeat('0', -j) // repeat('9', d + j) // '5'
            end if
            call add_with_neighbours(text, +1)
            call add_with_neighbours(text, -1)
        end do
    end do
    ! Integral values around the field widths.
    do k = 0, 7
        do j = -2, 2
            n = 10**k + j
            if (n < 0) cycle
            call add_real_both(real(n))
        end do
    end do
    ! Near-midpoints: short decimals ending in 5 one digit past the last
    ! shown digit, with their neighbours.  A float is never exactly such a
    ! decimal unless it is a tie, so these catch rounding of an inexact
    ! intermediate instead of the stored value.
    do i = 1, size(E_DIGITS)
        d = E_DIGITS(i)
        do n = 1, 15
            write (text, '(A,I0,A,I0)') '0.', random_between(10**(d - 1), 10**d - 1) * 10 + 5, &
                'E', random_between(-30, 30)
            call add_with_neighbours(text, random_sign())
        end do
    end do
    do i = 1, size(F_DECIMALS)
        d = F_DECIMALS(i)
        do n = 1, 15
            write (text, '(I0,A,I0)') random_between(0, 999), '.', random_between(0, 10**d - 1)
            ! pad the decimals to d digits, then append the 5
            j = index(text, '.')
            text = text(1:j) // repeat('0', d - (len_trim(text) - j)) // text(j + 1:len_trim(text)) // '5'
            call add_with_neighbours(text, random_sign())
        end do
    end do
    ! Random values spread evenly over the decades 1e-30 .. 1e30.
    do n = 1, 600
        call add_real(real(random_sign() * (1.0_dp + 9.0_dp * random_unit()) &
                           * 10.0_dp**random_between(-30, 30)))
    end do
    ! More random values where the F fields show digits rather than asterisks.
    do n = 1, 300
        call add_real(real(random_sign() * (1.0_dp + 9.0_dp * random_unit()) &
                           * 10.0_dp**random_between(-8, 6)))
    end do
    ! Infinities and not-a-number.
    call add_bits(int(z'7F800000'))
    call add_bits(int(z'FF800000'))
    call add_bits(int(z'7FC00000'))

    ! --- integers ----------------------------------------------------------
    do n = -110, 110
        call add_int(n)
    end do
    do n = 990, 1010
        call add_int(n)
        call add_int(-n)
    end do
    call add_int(huge(0))
    call add_int(-huge(0) - 1)
    call add_int(12345)
    call add_int(-12345)
    do n = 1, 30
        call add_int(random_sign() * random_between(0, 10**random_between(1, 9)))
    end do

    ! --- write -------------------------------------------------------------
    open (newunit=unit, file=trim(out_path), status='replace', action='write')
    write (unit, '(A)') '# Reference renderings of Iw, Fw.d and Ew.d fields.'
    write (unit, '(A)') '# Generated by tools/format_fixture/make_format_fixture.sh; do not edit.'
    write (unit, '(A)') '# descriptor value |text|   (value: float bits in hex, or a decimal integer)'
    lines = 0
    ties = 0
    do i = 1, NUM_REAL_FIELDS
        do n = 1, num_reals
            call write_real_line(unit, trim(REAL_FIELDS(i)), real_bits(n))
            lines = lines + 1
            if (is_tie(trim(REAL_FIELDS(i)), real_bits(n))) ties = ties + 1
        end do
    end do
    do i = 1, size(INTEGER_FIELDS)
        do n = 1, num_ints
            call write_integer_line(unit, trim(INTEGER_FIELDS(i)), ints(n))
            lines = lines + 1
        end do
    end do
    close (unit)

    write (*, '(A,I0,A,I0,A)') 'real values: ', num_reals, ' x ', NUM_REAL_FIELDS, ' descriptors'
    write (*, '(A,I0,A,I0,A)') 'integer values: ', num_ints, ' x ', size(INTEGER_FIELDS), ' descriptors'
    write (*, '(A,I0)') 'lines: ', lines
    write (*, '(A,I0)') 'exact decimal ties (excluded by the test): ', ties

contains

    integer function sign_bit()
        sign_bit = ishft(1, 31)
    end function

    subroutine add_bits(bits)
        integer, intent(in) :: bits
        integer :: m
        if (bits == sign_bit()) return                   ! no negative zero
        do m = 1, num_reals
            if (real_bits(m) == bits) return
        end do
        if (num_reals == MAX_VALUES) stop 'too many reals'
        num_reals = num_reals + 1
        real_bits(num_reals) = bits
    end subroutine

    subroutine add_real(x)
        real, intent(in) :: x
        call add_bits(transfer(x, 0))
    end subroutine

    subroutine add_real_both(x)
        real, intent(in) :: x
        call add_real(x)
        call add_real(-x)
    end subroutine

    real function nearest_float(decimal)
        character(len=*), intent(in) :: decimal
        read (decimal, *) nearest_float
    end function

    subroutine add_decimal_both(decimal)
        character(len=*), intent(in) :: decimal
        call add_real_both(nearest_float(decimal))
    end subroutine

    ! The float nearest to the decimal and the floats on either side of it,
    ! so that the decimal itself is always straddled.
    subroutine add_with_neighbours(decimal, sgn)
        character(len=*), intent(in) :: decimal
        integer, intent(in) :: sgn
        integer :: magnitude, step, signed
        magnitude = transfer(abs(nearest_float(decimal)), 0)
        signed = 0
        if (sgn < 0) signed = sign_bit()
        do step = -1, 1
            if (magnitude + step <= 0) cycle
            call add_bits(ior(magnitude + step, signed))
        end do
    end subroutine

    subroutine add_int(v)
        integer, intent(in) :: v
        integer :: m
        do m = 1, num_ints
            if (ints(m) == v) return
        end do
        if (num_ints == MAX_VALUES) stop 'too many integers'
        num_ints = num_ints + 1
        ints(num_ints) = v
    end subroutine

    ! xorshift64: shifts and exclusive-or only, no overflow.
    integer(i8) function next_random()
        rng_state = ieor(rng_state, ishft(rng_state, 13))
        rng_state = ieor(rng_state, ishft(rng_state, -7))
        rng_state = ieor(rng_state, ishft(rng_state, 17))
        next_random = rng_state
    end function

    ! Uniform in [0, 1) with 52 random bits.
    real(dp) function random_unit()
        random_unit = real(ishft(next_random(), -12), dp) / 2.0_dp**52
    end function

    integer function random_between(lo, hi)
        integer, intent(in) :: lo, hi
        random_between = lo + int(mod(ishft(next_random(), -1), int(hi, i8) - lo + 1))
    end function

    integer function random_sign()
        random_sign = merge(1, -1, btest(next_random(), 40))
    end function

    subroutine parse_descriptor(desc, width, digits)
        character(len=*), intent(in) :: desc
        integer, intent(out) :: width, digits
        integer :: dot
        dot = index(desc, '.')
        if (dot == 0) then
            read (desc(2:), *) width
            digits = 0
        else
            read (desc(2:dot - 1), *) width
            read (desc(dot + 1:), *) digits
        end if
    end subroutine

    subroutine write_real_line(u, desc, bits)
        integer, intent(in) :: u, bits
        character(len=*), intent(in) :: desc
        character(len=40) :: field
        character(len=8) :: hex
        integer :: width, digits
        call parse_descriptor(desc, width, digits)
        write (field, '(' // desc // ')') transfer(bits, 1.0)
        write (hex, '(Z8.8)') bits
        write (u, '(A)') desc // ' 0x' // lower(hex) // ' |' // field(1:width) // '|'
    end subroutine

    subroutine write_integer_line(u, desc, v)
        integer, intent(in) :: u, v
        character(len=*), intent(in) :: desc
        character(len=40) :: field, number
        integer :: width, digits
        call parse_descriptor(desc, width, digits)
        write (field, '(' // desc // ')') v
        write (number, '(I0)') v
        write (u, '(A)') desc // ' ' // trim(number) // ' |' // field(1:width) // '|'
    end subroutine

    function lower(s) result(r)
        character(len=*), intent(in) :: s
        character(len=len(s)) :: r
        integer :: m
        r = s
        do m = 1, len(s)
            if (r(m:m) >= 'A' .and. r(m:m) <= 'Z') r(m:m) = achar(iachar(r(m:m)) + 32)
        end do
    end function

    ! True when the exact binary value lies exactly halfway between two
    ! neighbouring results of the field: its exact decimal expansion has a
    ! 5 right after the last shown digit and nothing but zeros after it.
    logical function is_tie(desc, bits)
        character(len=*), intent(in) :: desc
        integer, intent(in) :: bits
        character(len=200) :: expansion
        character(len=140) :: digits_text
        integer :: width, digits, e_pos, dot, exponent, kept
        real :: x
        is_tie = .false.
        x = transfer(bits, 1.0)
        if (x /= x .or. abs(x) > huge(x) .or. x == 0.0) return
        call parse_descriptor(desc, width, digits)
        ! 130 decimals hold every single-precision value exactly.
        write (expansion, '(ES160.130E3)') abs(real(x, dp))
        expansion = adjustl(expansion)
        dot = index(expansion, '.')
        e_pos = index(expansion, 'E')
        read (expansion(e_pos + 1:), *) exponent
        digits_text = expansion(1:dot - 1) // expansion(dot + 1:e_pos - 1)
        if (desc(1:1) == 'E') then
            kept = digits
        else
            kept = exponent + 1 + digits
        end if
        if (kept < 0 .or. kept >= e_pos - 2) return
        if (digits_text(kept + 1:kept + 1) /= '5') return
        is_tie = verify(digits_text(kept + 2:e_pos - 2), '0') == 0
    end function

end program format_fixture
